#pragma once
// Easing curves for tweens: each maps a linear fraction t in [0, 1] to an
// eased fraction that starts at 0 and ends at 1. Back and elastic curves
// overshoot on the way; bounce stays inside [0, 1].
#include <cstdint>
#include <string_view>

namespace eng {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased fraction of t (clamped to [0, 1]).
// `overshootOrAmplitude` is the back curves' overshoot (1.70158 when
// negative) or the elastic curves' amplitude (1 when negative; values below
// 1 count as 1). `period` is the elastic curves' period as a fraction of the
// duration (0.3, or 0.45 for InOutElastic, when 0 or negative).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = -1.0f, float period = 0.0f);

// The ease's name as written in data files ("InOutQuad"), and back.
std::string_view EaseName(Ease ease);
// False (and `out` unchanged) for an unknown name.
bool ParseEase(std::string_view name, Ease* out);

}  // namespace eng
