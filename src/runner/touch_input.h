#pragma once
// The single-finger touch record that the input handler raises each frame,
// copied into every touch event.
#include "platform/vec.h"

// Phase of the game's touch record (not the engine's finger phase: a resting
// finger is Moved here, and a frame without a finger is NotActive).
enum class TouchPhase { Started = 0, Moved = 1, Ended = 2, NotActive = 3 };

struct TouchInput {
    // A platform that reports no density (0 or less) is taken to have this one.
    static constexpr float kFallbackDpi = 109.0f;

    eng::Vector2 FirstWorldPosition;   // world (x, y) where the touch began
    eng::Vector2 WorldPosition;        // world (x, y) this frame
    eng::Vector2 FirstScreenPosition;  // pixels, bottom left origin, where the touch began
    eng::Vector2 ScreenPosition;       // pixels this frame
    eng::Vector2 DeltaScreenSize;      // pixels moved since the previous moved frame
    eng::Vector2 DeltaWorldSize;       // world movement since the previous moved frame
    TouchPhase Phase = TouchPhase::NotActive;
    float TouchTime = 0;               // seconds since the touch began

    // The screen's dots per inch, read now.
    static float Dpi();
    // Inches moved since the previous frame.
    eng::Vector2 DeltaInchSize() const { return DeltaScreenSize / Dpi(); }
};
