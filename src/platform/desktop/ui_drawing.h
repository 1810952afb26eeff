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
// and best-fitted as they ask; light texts get a soft drop shadow.
#include "platform/desktop/gpu_resources.h"
#include "platform/desktop/ui_painter.h"

namespace eng {
class World;
}

namespace eng::desktop {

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
