#pragma once
// The drive model both race cars share: a speed that climbs in a straight
// line from where it is to a target over a duration, one frame at a time.
// The routine ends once the duration has passed, without a last step, so
// the speed stays at the last value set (just below the target); a new
// acceleration then starts from there.
#include <algorithm>

#include "platform/routine.h"
#include "platform/time.h"

namespace drag {

// `speed` belongs to the component that runs the routine, and the routine
// dies with it.
inline eng::Routine Accelerate(float* speed, float target, float duration) {
    const float from = *speed;
    float t = 0;
    while (t < duration) {
        *speed = from + std::clamp(t / duration, 0.0f, 1.0f) * (target - from);
        t += eng::time().deltaTime;
        co_await eng::WaitNextFrame{};
    }
}

}  // namespace drag
