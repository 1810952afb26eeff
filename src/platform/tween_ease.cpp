// The standard easing curves (Robert Penner's set).
#include <cmath>

#include "platform/ease.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Used by the Back curves when k is negative; it carries them about 10% past the end value.
constexpr float kDefaultOvershoot = 1.70158f;

// Four parabolas joined end to end, each reaching 1 where it meets the next. Subtracting the
// middle of an arc from t centres it on its lowest point. For t = 0.5 the second arc applies: t
// becomes about -0.045, and the result is 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic with amplitude a (>= 1) and period p, easing out: a decaying
// oscillation around the end value.
float OutElastic(float t, float a, float p) {
    if (t <= 0) return 0;
    // The formula would still be off by up to a/1024 here, so the exact end value is returned
    // instead.
    if (t >= 1) return 1;
    // This phase shift makes the curve start at 0: at t = 0 the sine is -1/a, and a * (-1/a) + 1 =
    // 0. The arcsine needs 1/a to be at most 1, hence the limit on a.
    const float s = p / (2 * kPi) * std::asin(1 / a);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

float InElastic(float t, float a, float p) { return 1 - OutElastic(1 - t, a, p); }

// The order must match the Ease values, since EaseName indexes this table and ParseEase turns an
// index back into an Ease.
constexpr const char* kNames[kEaseCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float EvaluateEase(Ease ease, float t, float k, float period) {
    if (!(t > 0)) return 0;  // also NaN
    // The formulas below therefore see only values strictly between 0 and 1, which keeps the
    // circular curves' square roots real and gives exact ends to curves such as InExpo, whose
    // formula starts near 0.001.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The InOut curves run the In shape at half size up to 0.5, then its mirror image. At t =
        // 0.75, 2 - 2t is 0.5 and the result is 1 - 0.25 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: { float u = 1 - t; return 1 - u * u * u * u; }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u * u / 2;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: { float u = 1 - t; return 1 - u * u * u * u * u; }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u * u * u / 2;
        }
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InBack: {
            const float s = k < 0 ? kDefaultOvershoot : k;
            // Below zero until t reaches s / (s + 1), about 0.63 for the default. With k = 0 this
            // is a plain cubic.
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            const float s = k < 0 ? kDefaultOvershoot : k;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to stay visible:
            // 1.70158 becomes about 2.595.
            const float s = (k < 0 ? kDefaultOvershoot : k) * 1.525f;
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((s + 1) * u - s) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: {
            // Also catches the -1 that stands for "not given" and keeps the arcsine in OutElastic
            // within its range.
            const float a = k < 1 ? 1.0f : k;
            const bool inOut = ease == Ease::InOutElastic;
            const float p = period > 0 ? period : (inOut ? 0.45f : 0.3f);
            if (ease == Ease::InElastic) return InElastic(t, a, p);
            if (ease == Ease::OutElastic) return OutElastic(t, a, p);
            return t < 0.5f ? InElastic(2 * t, a, p) / 2 : (1 + OutElastic(2 * t - 1, a, p)) / 2;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is not one of the listed curves, which then behaves as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "Linear";
}

bool ParseEase(std::string_view name, Ease* out) {
    for (int i = 0; i < kEaseCount; ++i) {
        // The match is exact, including case. When no name fits, *out keeps its old value.
        if (name == kNames[i]) {
            *out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace eng
