// World labels fade by the share of the view one of their lines covers: the
// road's next gates read, gates far down the road do not pile up behind them,
// and a gate the camera is passing does not fill the screen.
#ifdef SR_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/scene_drawing.h"

namespace {

// The runner camera's vertical field of view and the labels' sizes in the
// level files: a gate amount of 170 points, a price tag of 48.
constexpr float kRunnerFov = 50.0f;
float Share(float fontSize, float depth) {
    const float yScale = 1.0f / std::tan(kRunnerFov * 0.5f * 3.14159265f / 180.0f);
    return fontSize * eng::desktop::kWorldTextUnitsPerPoint * yScale / (2 * depth);
}

TEST(DesktopLabels, GateAmountsReadAtTheNextGatesOnly) {
    using eng::desktop::WorldLabelSizeFade;
    const struct {
        const char* what;
        float fontSize, depth;
        float minAlpha, maxAlpha;
    } cases[] = {
        {"the next gate, 30 units on", 170, 30, 1, 1},
        {"a gate right ahead of the car", 170, 10, 1, 1},
        {"the gate after the next", 170, 65, 0.05f, 0.95f},
        {"three gates down the road", 170, 95, 0, 0},
        {"a gate the camera is passing", 170, 4, 0, 0},
        {"the price tag behind the car", 48, 7, 1, 1},
    };
    for (const auto& c : cases) {
        const float a = WorldLabelSizeFade(Share(c.fontSize, c.depth));
        EXPECT_GE(a, c.minAlpha) << c.what;
        EXPECT_LE(a, c.maxAlpha) << c.what;
    }
}

}  // namespace
#endif
