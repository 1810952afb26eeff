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

// Parses the command line. Returns -1 to go on, otherwise the exit code
// (0 after --help, 2 after a usage error, with the message printed).
int ParseOptions(int argc, char** argv, Options* out);
