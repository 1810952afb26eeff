#pragma once
// The UI pass: every graphic of every active canvas, in drawing order (see
// platform/ui.h), on top of the 3D view.
//
// Images draw their colour times the canvas groups' alpha, with their fill
// (horizontal, vertical, radial 90 / 180 / 360). An image whose sprite
// names an icon shows that picture (see procedural_images.h); any other
// sprite draws as a shape: a rectangle, rounded, pill, round or ring as its
// name says. The image of a button is always drawn rounded, with a darker
// lip under it that sinks while the button is held; a button that cannot be
// pressed is greyed as buttons are. Texts render in the game's font at
// their size times the canvas scale, wrapped at their rectangle, aligned
// and best-fitted as they ask; light texts get a dark outline, so that they
// read over any ground, snow included.
#include "platform/desktop/gpu_resources.h"
#include "platform/desktop/ui_painter.h"

namespace eng {
class Text;
class World;
}

namespace eng::desktop {

float Luminance(Color c);
// Texts lighter than this are outlined.
constexpr float kOutlinedTextLuminance = 0.65f;
// The pixel size the UI pass draws a text at in a box of boxW x boxH pixels,
// with the canvas scale `scale`: its font size, or its best fit.
int TextPixelSize(FontCache& fonts, const Text& text, float scale, float boxW, float boxH);

class UiRenderer {
public:
    void Init(GpuResources* gpu, UiPainter* painter) {
        gpu_ = gpu;
        painter_ = painter;
    }
    // Draws into the bound framebuffer of the screen's size.
    void Draw(World& world, int width, int height);
    int elementsDrawn() const { return drawn_; }

private:
    GpuResources* gpu_ = nullptr;
    UiPainter* painter_ = nullptr;
    int drawn_ = 0;
};

}  // namespace eng::desktop
