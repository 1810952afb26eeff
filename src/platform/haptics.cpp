/*
 * Keeps the switch, the play counts, the last pattern and the sink in one process-wide state that
 * every static call shares.
 */
#include "platform/haptics.h"

#include <array>

namespace eng {

namespace {

struct HapticState {
    bool enabled = true;
    // Indexed by the pattern's value, so Failure (3) takes the last slot; a fifth enumerator needs
    // a larger array.
    std::array<int, 4> counts{};
    HapticPattern last = HapticPattern::None;
    Haptics::Sink sink;
};

HapticState& state() {
    static HapticState s;
    return s;
}

size_t Index(HapticPattern p) { return static_cast<size_t>(p); }

}  // namespace

void Haptics::Play(HapticPattern pattern) {
    HapticState& s = state();
    if (!s.enabled || pattern == HapticPattern::None) return;
    // Count and last pattern change before the sink runs, so a sink that reads them sees this play
    // included.
    ++s.counts[Index(pattern)];
    s.last = pattern;
    if (s.sink) s.sink(pattern);
}

bool Haptics::enabled() { return state().enabled; }
void Haptics::SetEnabled(bool on) { state().enabled = on; }
int Haptics::count(HapticPattern pattern) { return state().counts[Index(pattern)]; }
HapticPattern Haptics::lastPattern() { return state().last; }

void Haptics::Reset() {
    HapticState& s = state();
    Sink sink = std::move(s.sink);
    s = HapticState{};
    s.sink = std::move(sink);  // the backend's sink outlives a new game world
}

Haptics::Sink Haptics::SetSink(Sink sink) {
    Sink old = std::move(state().sink);
    state().sink = std::move(sink);
    return old;
}

}  // namespace eng
