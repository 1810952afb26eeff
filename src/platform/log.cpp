/*
 * Hands each message to the installed sink or, while that is empty, to stderr; the verbose flag is
 * checked only on the stderr path, so a sink also receives Info messages that stderr would drop.
 */
#include "platform/log.h"

#include <cstdio>

namespace eng::log {

namespace {
Sink& sink() {
    static Sink s;
    return s;
}
bool verbose = false;
}  // namespace

void Write(Level level, std::string_view message) {
    if (sink()) {
        sink()(level, message);
        return;
    }
    if (level == Level::Info && !verbose) return;
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

Sink SetSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void SetVerbose(bool v) { verbose = v; }

}  // namespace eng::log
