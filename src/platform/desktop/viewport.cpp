/*
 * Works out window and screen geometry with plain arithmetic and no shared state: the centred game
 * rectangle, the mapping of window points into it, and a starting window size that fits the
 * display.
 */
#include "platform/desktop/viewport.h"

#include <algorithm>
#include <cmath>

namespace eng::desktop {

Viewport LetterboxViewport(int dw, int dh, float aspect) {
    dw = std::max(1, dw);
    dh = std::max(1, dh);
    // The negated test also catches NaN.
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = kScreenAspect;
    Viewport v;
    if (static_cast<float>(dw) / static_cast<float>(dh) > aspect) {
        v.height = dh;
        // A 1920 x 1080 drawable at the default aspect gives width 607.5, rounded to 608, and x =
        // 656. The clamp stops rounding from exceeding the drawable.
        v.width = std::clamp(static_cast<int>(std::lround(static_cast<float>(dh) * aspect)), 1, dw);
    } else {
        v.width = dw;
        v.height = std::clamp(static_cast<int>(std::lround(static_cast<float>(dw) / aspect)), 1, dh);
    }
    v.x = (dw - v.width) / 2;
    v.y = (dh - v.height) / 2;
    return v;
}

Vector2 WindowToScreen(const Viewport& vp, int drawableHeight, float sx, float sy, float wx, float wy) {
    const float px = wx * sx, py = wy * sy;
    // Flips y against the whole drawable first, then subtracts the rectangle's corner, which is
    // itself counted from the bottom.
    return {px - static_cast<float>(vp.x), (static_cast<float>(drawableHeight) - py) - static_cast<float>(vp.y)};
}

void FitWindow(int wantW, int wantH, int usableW, int usableH, int* w, int* h) {
    *w = std::max(1, wantW);
    *h = std::max(1, wantH);
    if (usableW <= 0 || usableH <= 0) return;
    // Leave room for the window's frame and the desktop's panels.
    const float roomW = static_cast<float>(usableW) - 16, roomH = static_cast<float>(usableH) - 48;
    // Capped at 1, so a window is never enlarged. For 540 x 960 with 1366 x 768 usable, k = 720 /
    // 960 = 0.75, giving 405 x 720.
    const float k = std::min({1.0f, roomW / static_cast<float>(*w), roomH / static_cast<float>(*h)});
    *w = std::max(1, static_cast<int>(static_cast<float>(*w) * k));
    *h = std::max(1, static_cast<int>(static_cast<float>(*h) * k));
}

}  // namespace eng::desktop
