#pragma once
// The developer console's game entries, reached through the hub. Its fields
// and actions arrive with the console.
#include "platform/object.h"

class QuilConsoleController : public eng::Component {
public:
    // Whether this is a development run (--dev): the console and the debug
    // shortcuts work only then. main() sets it from the command line.
    static bool IsDevelopmentRun() { return developmentRun_; }
    static void SetDevelopmentRun(bool on) { developmentRun_ = on; }

private:
    static inline bool developmentRun_ = false;
};
