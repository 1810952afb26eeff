/*
 * Draws shapes, pictures and text lines as single quads, each through the shader variant that has
 * just the features it needs. Init comes first, then Begin before the drawing calls of a pass and
 * End after them. Fill, Picture and Text all end in Draw, which picks the flags, gets the variant
 * from Use and uploads six vertices. Use keeps uniform locations for good, but the bound program
 * and the screen size only until the next Begin.
 */
#include "platform/desktop/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/shaders.h"

namespace eng::desktop {

namespace {

// Switches of the program's variants (see shaders.h).
enum UiFlag : unsigned {
    // The bits must stay in the order of the switch names passed to programs_.Init, bit 0 first.
    // Six bits give 64 combinations, the size of variants_, which the flags index directly.
    kRounded = 1,
    kEllipse = 2,
    kRing = 4,
    kFill = 8,
    kTexture = 16,
    kAlphaTexture = 32,
};

unsigned ShapeFlag(Shape s) {
    switch (s) {
        case Shape::Rect: return 0;
        case Shape::Rounded: return kRounded;
        case Shape::Ellipse: return kEllipse;
        case Shape::Ring: return kRing;
    }
    return 0;
}

}  // namespace

Quad AxisQuad(float x, float y, float w, float h) {
    return {Vector2{x, y}, Vector2{x, y + h}, Vector2{x + w, y + h}, Vector2{x + w, y}};
}

// Blends along the bottom and top edges, then between them: on a 200 x 100 quad at the origin,
// (0.25, 0.5) gives (50, 50). Values outside 0..1 extrapolate, which Text needs for lines that
// overflow their box.
Vector2 QuadPoint(const Quad& q, float u, float v) {
    const Vector2 bottom = q[0] + (q[3] - q[0]) * u;
    const Vector2 top = q[1] + (q[2] - q[1]) * u;
    return bottom + (top - bottom) * v;
}

bool UiPainter::Init(FontCache* fonts, std::string* error) {
    fonts_ = fonts;
    // Of switches that exclude each other (the shapes, the two textures)
    // the first one set wins, so the check build with all on compiles.
    if (!programs_.Init("ui", shaders::kUiVertex, shaders::kUiFragment,
                        {"ROUNDED", "ELLIPSE", "RING", "FILL", "TEXTURE", "ALPHA_TEXTURE"}, error))
        return false;
    // Two floats of position and two of texture coordinate per vertex, matching the array built in
    // Draw.
    static const int kLayout[] = {2, 2, 0};
    quad_.Create(kLayout);
    return true;
}

void UiPainter::Begin(int width, int height) {
    // At least 1, so that uScreen is never zero.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    draws_ = 0;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The size may have changed and other passes may have bound their own program, so both are
    // forgotten; the resolved locations remain valid.
    for (Program& p : variants_) p.screenSet = false;
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    quad_.Bind();
}

// Depth writes must be back on before the next depth clear, since glClear obeys the mask. The
// depth test and culling stay off and blending stays on.
void UiPainter::End() { glDepthMask(GL_TRUE); }

UiPainter::Program* UiPainter::Use(unsigned flags) {
    Program& v = variants_[flags];
    if (!v.resolved) {
        // Set before the build, so a variant that fails is remembered as null and its draws are
        // skipped without asking again.
        v.resolved = true;
        v.program = programs_.Get(flags);
        if (v.program) {
            ShaderProgram& p = *v.program;
            v.color = p.Uniform("uColor");
            v.size = p.Uniform("uSize");
            v.radius = p.Uniform("uRadius");
            v.ringWidth = p.Uniform("uRingWidth");
            v.texRect = p.Uniform("uTexRect");
            v.fillMethod = p.Uniform("uFillMethod");
            v.fillAmount = p.Uniform("uFillAmount");
            v.fillOrigin = p.Uniform("uFillOrigin");
            v.fillClockwise = p.Uniform("uFillClockwise");
        }
    }
    if (!v.program) return nullptr;
    if (current_ != &v) {
        v.program->Use();
        current_ = &v;
    }
    // Must follow the bind above, because glUniform writes to the program in use. The values stay
    // with the program, so once per Begin is enough.
    if (!v.screenSet) {
        v.screenSet = true;
        glUniform2f(v.program->Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
        glUniform1i(v.program->Uniform("uTexture"), 0);
    }
    return &v;
}

void UiPainter::Draw(const Quad& q, Color c, const ShapeStyle& style, GLuint texture, int textureMode,
                     const float texRect[4]) {
    if (c.a <= 0.002f) return;
    const float w = (q[3] - q[0]).Magnitude(), h = (q[1] - q[0]).Magnitude();
    // Negated so that NaN sizes are dropped along with degenerate quads.
    if (!(w > 0.01f && h > 0.01f)) return;
    // A fill that leaves nothing draws nothing; a full one cuts nothing.
    const bool filling = style.fillMethod >= 0 && style.fillAmount < 1;
    if (filling && style.fillAmount <= 0) return;
    // An amount of 0.4 adds the fill switch; 1 leaves it out and uses the plain variant.
    unsigned flags = ShapeFlag(style.shape) | (filling ? kFill : 0u);
    if (texture) flags |= textureMode == 1 ? kTexture : kAlphaTexture;
    Program* p = Use(flags);
    if (!p) return;
    // Two triangles, corners 0-1-2 and 0-2-3, as x, y, u, v.
    const float v[] = {q[0].x, q[0].y, 0, 0, q[1].x, q[1].y, 0, 1, q[2].x, q[2].y, 1, 1,
                       q[0].x, q[0].y, 0, 0, q[2].x, q[2].y, 1, 1, q[3].x, q[3].y, 1, 0};
    quad_.Upload(v, sizeof(v) / sizeof(float), true);
    glUniform4f(p->color, c.r, c.g, c.b, c.a);
    // Only the uniforms this variant's switches use are set. They are set on every draw, as the
    // program still holds those of the previous one.
    if (style.shape != Shape::Rect) glUniform2f(p->size, w, h);
    if (style.shape == Shape::Rounded) glUniform1f(p->radius, style.radius);
    if (style.shape == Shape::Ring) glUniform1f(p->ringWidth, style.ringWidth);
    if (filling) {
        glUniform1i(p->fillMethod, style.fillMethod);
        glUniform1f(p->fillAmount, style.fillAmount);
        glUniform1i(p->fillOrigin, style.fillOrigin);
        glUniform1i(p->fillClockwise, style.fillClockwise ? 1 : 0);
    }
    if (texture) {
        glUniform4f(p->texRect, texRect[0], texRect[1], texRect[2], texRect[3]);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++draws_;
}

void UiPainter::Fill(const Quad& q, Color c, const ShapeStyle& style) {
    static const float kFull[4] = {0, 0, 1, 1};
    Draw(q, c, style, 0, 0, kFull);
}

void UiPainter::Picture(const Quad& q, GLuint texture, Color tint, const ShapeStyle& style) {
    // Pictures are made bottom row first, as GL reads them.
    static const float kFull[4] = {0, 0, 1, 1};
    Draw(q, tint, style, texture, 1, kFull);
}

void UiPainter::Text(std::string_view text, const Quad& box, float boxW, float boxH, Color color,
                     const TextStyle& style) {
    if (!fonts_ || !fonts_->ready() || text.empty() || color.a <= 0.002f || !(boxW > 0) || !(boxH > 0)) return;
    const FontCache::Layout& layout = fonts_->LayoutText(text, style.pixelSize, style.wrap ? boxW : 0);
    if (layout.lines.empty()) return;
    // Relies on the anchors being numbered row by row from the upper left: 5 is row 1, column 2.
    const int a = static_cast<int>(style.alignment);
    const int row = a / 3, col = a % 3;  // row 0 upper, 1 middle, 2 lower; col 0 left, 1 centre, 2 right
    // The top edge of the text block, measured up from the box's bottom. With a box 100 high and
    // text 60 high it is 100, 80 or 60; text 140 high in the middle row starts at 120 and
    // overflows by 20 at both ends.
    float top;
    if (row == 0) top = boxH;
    else if (row == 1) top = (boxH + layout.height) * 0.5f;
    else top = layout.height;
    // Text rows are stored top first: flip v.
    static const float kFlipped[4] = {0, 1, 1, -1};
    const ShapeStyle plain;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        const FontCache::LineTexture* tex = fonts_->Line(line.text, layout.pixelSize);
        // A line without a texture still takes up its row, since positions come from the index.
        if (!tex) continue;
        const float lineTop = top - static_cast<float>(i) * static_cast<float>(layout.lineHeight);
        const float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
        float x = col == 0 ? 0 : col == 1 ? (boxW - tw) * 0.5f : boxW - tw;
        // Whole pixels keep glyphs crisp when the box is not turned.
        x = std::round(x);
        const float y = std::round(lineTop - th);
        auto at = [&](float px, float py) { return QuadPoint(box, px / boxW, py / boxH); };
        const Quad q = {at(x, y), at(x, y + th), at(x + tw, y + th), at(x + tw, y)};
        if (style.shadow) {
            // A dark rim on four sides and a drop below: light text then
            // reads on white ground as well as on the sky.
            const float off = std::max(1.0f, static_cast<float>(layout.pixelSize) * 0.05f);
            static const Vector2 kRim[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.5f, -1.6f}};
            for (const Vector2& d : kRim) {
                Quad s = q;
                // Shifted after mapping to the screen, so the drop falls straight down even when
                // the box is turned.
                for (Vector2& p : s) p += d * off;
                Draw(s, {0.05f, 0.06f, 0.12f, color.a * 0.55f}, plain, tex->texture, 2, kFlipped);
            }
        }
        // Drawn after its rim, so the glyphs stay on top.
        Draw(q, color, plain, tex->texture, 2, kFlipped);
    }
}

}  // namespace eng::desktop
