#pragma once
// The command line's reliability harnesses (--record, --replay, --monkey),
// set up around the normal start of the game.
#include "app/options.h"
#include "platform/replay.h"

namespace eng {
class World;
}

// Before the application starts: a replay loads its recording (refusing
// one of another build), takes the recorded seed, clock, development flag
// and SDK configuration, and restores the recorded store into a fresh data
// folder; a recording snapshots the store and the SDK configuration text.
// Returns -1 to go on, otherwise the exit code (the message printed).
int PrepareHarnesses(Options* options, eng::Recording* recording, std::string* sdkText);

// In the new world, before its first scene: the recorder, the replay player
// or the monkey. False (with the message logged) when one cannot start.
bool InstallHarnesses(eng::World& world, const Options& options, const eng::Recording& recording,
                      bool* monkeyFailed);
