#pragma once
// The command line of showroom-rush.
#include <string>

#include "platform/application.h"

struct Options {
    eng::AppConfig app;
    int autoplayLevels = 0;  // > 0: the bot plays this many levels, then quits
    std::string sdkConfig;   // JSON file configuring the simulated SDKs
    std::string eventsFile;  // every analytics and channel event, one JSON line each
    std::string picturesDir; // a picture of each view, the first time it is shown
    bool verbose = false;
    // Reliability harnesses: record a run, play a recording back, or let a
    // monkey press at random.
    std::string recordFile;
    std::string replayFile;
    long long monkeyInputs = 0;
    // Network time: "auto" fetches it in an interactive window run (no --frames),
    // "on" always, "off" never (device time).
    std::string netTime = "auto";
};

// The accepted ranges of the numeric options.
inline constexpr double kMinFixedDt = 0.001;  // 1000 frames a second: finer steps only cost time
inline constexpr double kMaxFixedDt = 0.1;    // the real-time loop's own cap on one frame
inline constexpr int kMaxAutoplayLevels = 100000;
inline constexpr long long kMaxFrames = 1000000000;

// Parses the command line. Returns -1 to go on, otherwise the exit code:
// 0 after --help, 2 after a usage error, with one line printed to stderr that
// names the option and what is wrong with its value.
int ParseOptions(int argc, char** argv, Options* out);

// Settles what the parsed options leave open, given whether a display
// exists: headless without a display, the headless clock step, the bot's own
// data folder. Returns -1 to go on, or 2 (with one line printed) when the
// run could never end by itself: headless with neither --autoplay nor
// --frames.
int SettleOptions(Options* options, bool haveDisplay);
