#pragma once
// Drawing in screen pixels (origin bottom left, y up): flat, rounded,
// round and ring shapes, pictures, and text, each in a quad that may be
// turned or scaled, with the image fills of the UI. The UI pass and the
// SDK overlays both draw through it.
#include <array>
#include <string_view>

#include "platform/desktop/font_cache.h"
#include "platform/desktop/gl_util.h"
#include "platform/desktop/shader_variants.h"
#include "platform/ui.h"
#include "platform/vec.h"

namespace eng::desktop {

// Corners bottom-left, top-left, top-right, bottom-right (as UIElement).
using Quad = std::array<Vector2, 4>;

Quad AxisQuad(float x, float y, float width, float height);
// The point at (u, v) in [0, 1]^2 of a quad (u along the bottom edge).
Vector2 QuadPoint(const Quad& q, float u, float v);

enum class Shape { Rect = 0, Rounded = 1, Ellipse = 2, Ring = 3 };

struct ShapeStyle {
    Shape shape = Shape::Rect;
    float radius = 0;      // corner radius in pixels (Rounded)
    float ringWidth = 0;   // pixels (Ring)
    int fillMethod = -1;   // -1: not filled; otherwise a FillMethod
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
};

class UiPainter {
public:
    bool Init(FontCache* fonts, std::string* error);
    // Starts drawing into a screen of this size.
    void Begin(int width, int height);
    void End();

    void Fill(const Quad& q, Color c, const ShapeStyle& style = {});
    // A picture over the quad, tinted.
    void Picture(const Quad& q, GLuint texture, Color tint, const ShapeStyle& style = {});

    // Text inside a box: `box` maps the box's own pixels (0..boxWidth,
    // 0..boxHeight, not turned) onto the screen. Lines wrap at the box
    // width when `wrap` is set.
    struct TextStyle {
        int pixelSize = 32;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = true;
        bool shadow = false;  // a dark outline and drop, for light text on busy ground
    };
    void Text(std::string_view text, const Quad& box, float boxWidth, float boxHeight, Color color,
              const TextStyle& style);
    FontCache* fonts() const { return fonts_; }
    int draws() const { return draws_; }

private:
    void Draw(const Quad& q, Color c, const ShapeStyle& style, GLuint texture, int textureMode, const float texRect[4]);

    // A variant of the program with its uniform locations.
    struct Program {
        ShaderProgram* program = nullptr;
        GLint color = -1, size = -1, radius = -1, ringWidth = -1, texRect = -1;
        GLint fillMethod = -1, fillAmount = -1, fillOrigin = -1, fillClockwise = -1;
        bool resolved = false;
        bool screenSet = false;  // uScreen and uTexture set since Begin
    };
    Program* Use(unsigned flags);

    FontCache* fonts_ = nullptr;
    ShaderVariants programs_;
    Program variants_[64];
    Program* current_ = nullptr;
    VertexBuffer quad_;
    int width_ = 1, height_ = 1;
    int draws_ = 0;
};

}  // namespace eng::desktop
