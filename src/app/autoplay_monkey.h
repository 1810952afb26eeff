#pragma once
// The monkey (--monkey N --seed S): N random inputs through the real input
// path, where a player could press: taps, drags and long presses on the
// buttons the UI hit test offers and anywhere on the screen, the back key,
// focus loss, minimising, and closing a full-screen ad early. Its random
// numbers are its own, so the game's generator runs as without it.
//
// Every frame it checks the game's invariants (monkey_invariants below):
// no NaN or infinite transform, money never negative and never changed but
// by the economy, exactly one view on screen and exactly one camera drawing
// it (ViewCameraFault), no screen without a way out, and no stalled frame. A failure prints the seed and the replay command,
// and the run ends with exit code 1.
//
// The views are a table (MonkeyViews()): each view says how it is seen on
// screen and whether it waits for the player. A new view of the game is one
// more entry there.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/vec.h"

namespace eng {
class World;
}

struct MonkeyView {
    const char* name;
    // The view is on screen now.
    bool (*shows)(eng::World& world);
    // It goes on only when pressed, so something must always be pressable.
    bool waitsForPlayer;
    // The view's own invariants, checked every frame it shows: null when
    // they hold, else what is wrong. May be null.
    const char* (*check)(eng::World& world) = nullptr;
    // A touch anywhere off the UI goes on (the start screen's tap, the hall's
    // joystick), so a free spot of the screen is a way out too.
    bool touchAnywhere = false;
    // Where the view is left, as a drag's direction on screen (up is +y), or
    // null: some drags go that way, so the monkey does not stay in a view a
    // random walk seldom leaves (the hall, left on foot by its exit).
    eng::Vector2 (*lean)(eng::World& world) = nullptr;
    // The view may run the game slowed down (the race's shift hint); every
    // other view runs it at its normal pace.
    bool slowMotion = false;
};
const std::vector<MonkeyView>& MonkeyViews();

struct MonkeyOptions {
    long long inputs = 0;      // inputs to make, then quit
    uint64_t seed = 1;
    std::FILE* out = stdout;   // the summary and any failure; null prints nothing
    bool* failed = nullptr;    // set on the first failed check
    std::string replayCommand; // printed with a failure (empty: the run was not recorded)
    double stallSeconds = 2.0; // a frame that takes longer in real time is a stall
    bool stopOnFailure = true; // quit at the first failure
};

struct MonkeyReport {
    long long inputs = 0;
    uint64_t frames = 0;
    std::vector<std::pair<std::string, uint64_t>> framesPerView;  // in table order
    std::vector<std::string> failures;                            // "frame F, view V: what"
};

// Adds the monkey to a world; it starts on the next frame.
void InstallMonkey(eng::World& world, const MonkeyOptions& options);
// What the monkey of this world has done so far (null without one).
const MonkeyReport* MonkeyReportOf(const eng::World& world);
