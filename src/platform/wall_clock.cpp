/*
 * Answers from the system clock until a start time is pinned, then from that start plus the
 * current world's real time, which moves only when a frame is stepped.
 */
#include "platform/wall_clock.h"

#include <chrono>
#include <optional>

#include "platform/world.h"

namespace eng {

namespace {
std::optional<double> pinnedStart;
}  // namespace

double WallClock::SystemUnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double WallClock::NowUnixSeconds() {
    if (!pinnedStart) return SystemUnixSeconds();
    World* w = World::current();
    // Without a current world, a pinned clock stands still.
    return *pinnedStart + (w ? w->time().realtimeSinceStartup : 0.0);
}

void WallClock::Pin(double startUnixSeconds) { pinnedStart = startUnixSeconds; }
void WallClock::Unpin() { pinnedStart.reset(); }

}  // namespace eng
