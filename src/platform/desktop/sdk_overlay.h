#pragma once
// The simulated SDKs made visible: what a phone would show over the game.
//
//   full-screen ad   the channel SDK's ad on screen covers everything: a
//                    rewarded video shows its countdown (at least 3 s on
//                    the desktop) and a close button; a plaque (a position
//                    named plaque, interstitial, insert, chaping or cp) a
//                    framed panel with a close button. Closing before the
//                    end gives up the ad, which then answers failed.
//   banner           a strip at the bottom (or the top) of the screen
//   native ads       framed boxes at their rectangles (the mini video too)
//   toasts           a pill low on the screen for two seconds
//
// Touches on the overlay stay there: they never reach the game.
#include <string>

#include "platform/desktop/gpu_resources.h"
#include "platform/desktop/ui_painter.h"
#include "platform/vec.h"

namespace eng {
class World;
}

namespace eng::desktop {

class SdkOverlay {
public:
    // Full-screen ads stay up at least this long on the desktop, so that a
    // person sees the countdown.
    static constexpr double kFullScreenSeconds = 3.0;

    void Init(GpuResources* gpu, UiPainter* painter) {
        gpu_ = gpu;
        painter_ = painter;
    }
    // Once the SDKs exist: full-screen ads are held for kFullScreenSeconds.
    void Configure(World& world);
    void Draw(World& world, int width, int height);

    // A pointer event at a screen point (pixels, bottom-left origin). True
    // when the overlay takes it; a press the overlay took keeps its moves
    // and release.
    bool PointerDown(World& world, Vector2 p);
    bool PointerMove(World& world, Vector2 p);
    bool PointerUp(World& world, Vector2 p);
    // Is a full-screen ad up?
    bool covering(World& world) const;

private:
    struct Layout {
        float scale = 1;  // pixels per reference unit (1080 x 1920)
        int width = 0, height = 0;
    };
    Layout LayoutFor(int width, int height) const;
    Quad CloseButton(World& world) const;
    bool OverAnything(World& world, Vector2 p) const;

    GpuResources* gpu_ = nullptr;
    UiPainter* painter_ = nullptr;
    bool configured_ = false;
    bool captured_ = false;      // the overlay took the press that is down
    bool pressedClose_ = false;  // ... and it began on the close button
    int width_ = 1080, height_ = 1920;
};

// Whether a full-screen position reads as a plaque (interstitial) rather
// than a rewarded video, by its name.
bool IsPlaquePosition(std::string_view position);

}  // namespace eng::desktop
