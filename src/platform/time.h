#pragma once
// Game time. The clock is injected: World::Step receives the real frame time
// on the desktop and a fixed step headless, so a test that waits 15 s of game
// time takes microseconds.
#include <cstdint>

namespace eng {

struct Time {
    float deltaTime = 0;          // scaled, 0 while paused
    float unscaledDeltaTime = 0;  // 0 while paused
    float timeScale = 1;
    double time = 0;              // scaled game time since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;  // advances even while paused
    uint64_t frameCount = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;  // the application's frame-rate setting
};

// The clock of the current world.
Time& time();

}  // namespace eng
