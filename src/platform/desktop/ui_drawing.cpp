/*
 * Turns each graphic that UI::Elements lists, in the order given, into calls on the shared
 * UiPainter between one Begin and one End. An image becomes a picture when its sprite yields a
 * texture and a plain shape otherwise; a raw image is a picture or a flat fill; a text is laid out
 * in a box measured in pixels. Canvas units are multiplied by the element's canvas scale before
 * they reach the painter. A button's look depends on the first touch, looked up once before the
 * loop.
 */
#include "platform/desktop/ui_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace eng::desktop {

namespace {

// Corner radius of rounded panels and buttons, in canvas units.
constexpr float kCornerRadius = 28;
// Depth of a button's lip, in canvas units.
constexpr float kButtonLip = 9;
constexpr float kRingWidth = 8;

float Length(Vector2 v) { return v.Magnitude(); }

// The quad shrunk about its centre to an aspect (width / height).
Quad FitAspect(const Quad& q, float aspect) {
    // Edge lengths, not x and y extents, so a turned quad measures the same as an upright one.
    const float w = Length(q[3] - q[0]), h = Length(q[1] - q[0]);
    // The negated test also catches NaN; such a quad comes back unchanged.
    if (!(w > 0 && h > 0 && aspect > 0)) return q;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (w / h > aspect) {
        // Too wide: a 200 x 100 quad at aspect 1 keeps 0.5 of its width, from u 0.25 to 0.75.
        const float keep = aspect * h / w;
        u0 = (1 - keep) / 2;
        u1 = 1 - u0;
    } else {
        const float keep = w / aspect / h;
        v0 = (1 - keep) / 2;
        v1 = 1 - v0;
    }
    return {QuadPoint(q, u0, v0), QuadPoint(q, u0, v1), QuadPoint(q, u1, v1), QuadPoint(q, u1, v0)};
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Sizes are scaled to pixels and clamped before the best-fit search, because the box is in pixels
// too.
int TextPixelSize(FontCache& fonts, const Text& text, float scale, float boxW, float boxH) {
    if (!text.bestFit()) return ClampFontPixels(static_cast<float>(text.fontSize()) * scale);
    return fonts.BestFit(text.text(), ClampFontPixels(static_cast<float>(text.minSize()) * scale),
                         ClampFontPixels(static_cast<float>(text.maxSize()) * scale), boxW, boxH);
}

void UiRenderer::Draw(World& world, int width, int height) {
    // Reset ahead of the early return, so elementsDrawn() gives 0 for an empty UI.
    drawn_ = 0;
    const std::vector<UIElement> elements = UI::Elements(world);
    if (elements.empty()) return;
    painter_->Begin(width, height);

    // The button under a held finger looks pressed.
    Button* held = nullptr;
    if (auto* input = world.GetService<InputService>(); input && input->touchCount() > 0) {
        const Touch t = input->GetTouch(0);
        // An ended or cancelled touch can still be listed, and must not keep the button down.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) held = UI::ButtonAt(world, t.position);
    }

    for (const UIElement& e : elements) {
        Graphic* g = e.graphic;
        if (!g || e.alpha <= 0.002f) continue;
        const float scale = e.canvas ? e.canvas->scaleFactor() : 1.0f;
        Color color = g->color();
        // The element's alpha replaces the one in the graphic's colour; it is not multiplied in.
        color.a = e.alpha;
        const Quad& q = e.screenCorners;
        ++drawn_;

        if (auto* img = dynamic_cast<Image*>(g)) {
            ShapeStyle style;
            // For other image types fillMethod stays -1, which the painter takes as no fill.
            if (img->type() == ImageType::Filled) {
                style.fillMethod = static_cast<int>(img->fillMethod());
                style.fillAmount = img->fillAmount();
                style.fillOrigin = img->fillOrigin();
                style.fillClockwise = img->fillClockwise();
            }
            Button* button = g->GetComponent<Button>();
            if (button && !button->IsInteractable()) color = {color.r * 0.78f, color.g * 0.78f, color.b * 0.78f, color.a * 0.6f};
            // Texture 0 falls through to the shapes below. A picture skips them, so a button with
            // an icon sprite gets no lip.
            if (GLuint tex = img->sprite().empty() ? 0 : gpu_->SpriteTexture(img->sprite())) {
                painter_->Picture(img->preserveAspect() ? FitAspect(q, 1) : q, tex, color, style);
                continue;
            }
            const float minSide = std::min(Length(q[3] - q[0]), Length(q[1] - q[0]));
            switch (ShapeForSprite(img->sprite())) {
                case SpriteShape::Rect:
                    if (button) {
                        style.shape = Shape::Rounded;
                        style.radius = kCornerRadius * scale;
                    }
                    break;
                case SpriteShape::Rounded:
                    style.shape = Shape::Rounded;
                    style.radius = kCornerRadius * scale;
                    break;
                case SpriteShape::Pill:
                    style.shape = Shape::Rounded;
                    // Half the shorter side makes the ends semicircles: a 300 x 80 pill gets
                    // radius 40.
                    style.radius = minSide * 0.5f;
                    break;
                case SpriteShape::Ellipse: style.shape = Shape::Ellipse; break;
                case SpriteShape::Ring:
                    style.shape = Shape::Ring;
                    style.ringWidth = kRingWidth * scale;
                    break;
            }
            if (button && button->IsInteractable()) {
                const bool pressed = held == button;
                // At scale 0.5 the lip sits 4.5 pixels below; a pressed face sinks 2.7 of them,
                // leaving 1.8 showing.
                const Vector2 lip{0, -kButtonLip * scale};
                Quad face = q;
                if (pressed)
                    for (Vector2& p : face) p += lip * 0.6f;
                Quad under = q;
                for (Vector2& p : under) p += lip;
                // The lip goes first so that the face covers all but its lower edge.
                painter_->Fill(under, Shade(color, 0.68f), style);
                painter_->Fill(face, pressed ? Shade(color, 0.9f) : color, style);
            } else {
                painter_->Fill(q, color, style);
            }
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            if (raw->texture().empty()) painter_->Fill(q, color);
            else painter_->Picture(q, gpu_->SurfaceTexture(raw->texture()), color);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->text().empty()) continue;
            float boxW, boxH;
            // The rectangle's own size leaves out any turn or scaling of the element, so wrapping
            // is unaffected by them; the quad applies them when the text is drawn.
            if (RectTransform* rt = g->rectTransform()) {
                const Rect r = rt->rect();
                boxW = r.width * scale;
                boxH = r.height * scale;
            } else {
                boxW = Length(q[3] - q[0]);
                boxH = Length(q[1] - q[0]);
            }
            if (!(boxW > 0.5f && boxH > 0.5f)) continue;
            UiPainter::TextStyle style;
            style.alignment = text->alignment();
            if (!painter_->fonts()) continue;
            style.pixelSize = TextPixelSize(*painter_->fonts(), *text, scale, boxW, boxH);
            // Yellow (1, 0.9, 0.2) has luminance 0.85 and gets the outline; mid grey at 0.5 does
            // not.
            style.shadow = Luminance(color) > kOutlinedTextLuminance;
            painter_->Text(text->text(), q, boxW, boxH, color, style);
        }
    }
    painter_->End();
}

}  // namespace eng::desktop
