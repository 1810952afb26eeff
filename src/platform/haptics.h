#pragma once
// Haptic feedback of the phone: three patterns and one global switch. The
// game's settings panel sets the switch; while it is off, patterns are
// dropped. Headless the facade counts what was played, for tests; a backend
// may install a sink to make each pattern visible or felt. (The channel
// SDK's own vibrate call is separate and does not come through here.)
#include <functional>

namespace eng {

enum class HapticPattern { None, Light, Medium, Failure };

class Haptics {
public:
    static void Light() { Play(HapticPattern::Light); }
    static void Medium() { Play(HapticPattern::Medium); }
    static void Failure() { Play(HapticPattern::Failure); }
    static void Play(HapticPattern pattern);

    static bool enabled();
    static void SetEnabled(bool on);

    // Patterns played (not dropped) since the last Reset.
    static int count(HapticPattern pattern);
    static HapticPattern lastPattern();
    // Switched on, nothing counted; the sink stays.
    static void Reset();

    using Sink = std::function<void(HapticPattern)>;
    // Receives every pattern played; returns the previous sink.
    static Sink SetSink(Sink sink);
};

}  // namespace eng
