#pragma once
// The date and time of day, for game code that compares dates (how long the
// app was away, which day of play it is). Normally the system clock. A
// recorded or replayed run pins it to the start time the recording holds
// plus the run's real time since start, so that a replay sees the same dates
// as the run it repeats.
namespace eng {

class WallClock {
public:
    // Seconds since 1970-01-01 00:00 UTC.
    static double NowUnixSeconds();
    // The system clock, whatever the pin.
    static double SystemUnixSeconds();
    // From now on the clock reads `startUnixSeconds` plus the current world's
    // realtimeSinceStartup.
    static void Pin(double startUnixSeconds);
    static void Unpin();
};

}  // namespace eng
