#pragma once
// Where the game's portrait screen sits in the window. The game keeps the
// reference phone's shape (1080 x 1920) at any window size: the largest
// such rectangle, centred, with bars on the other sides. Window points
// (top-left origin, y down, in window units) map to screen pixels
// (bottom-left origin, y up) in that rectangle.
#include "platform/vec.h"

namespace eng::desktop {

constexpr float kScreenAspect = 1080.0f / 1920.0f;  // width / height

// A rectangle of the drawable, in pixels from its bottom-left corner.
struct Viewport {
    int x = 0, y = 0, width = 1, height = 1;
    constexpr bool operator==(const Viewport&) const = default;
};

// The letterboxed game screen in a drawable of this size (at least 1 x 1).
Viewport LetterboxViewport(int drawableWidth, int drawableHeight, float aspect = kScreenAspect);

// A window point to game screen pixels. `pixelsPerPoint` is the drawable
// size over the window size (2 on a high-density display). Points outside
// the game screen map outside [0, width) x [0, height).
Vector2 WindowToScreen(const Viewport& vp, int drawableHeight, float pixelsPerPointX, float pixelsPerPointY,
                       float windowX, float windowY);

inline bool OnScreen(const Viewport& vp, Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(vp.width) && p.y < static_cast<float>(vp.height);
}

// The window size for a wanted size on a display whose usable area is
// given (0: unknown): the wanted size when it fits, otherwise the largest
// size of the same shape that fits with a margin.
void FitWindow(int wantWidth, int wantHeight, int usableWidth, int usableHeight, int* width, int* height);

}  // namespace eng::desktop
