#pragma once
// Swipe detector fed by the touch events: one swipe per touch at most, once
// the finger has gone far enough (or fast enough) along its main axis.
#include "platform/fields.h"
#include "runner/touch_input.h"

enum class SwipeThresholdType {
    Distance = 0,  // threshold in inches
    Speed = 1,     // threshold in inches per second
};

// Directions raised by InputHandler::OnSwipe.
enum SwipeDirection : int { kSwipeRight = 0, kSwipeUp = 1, kSwipeLeft = 2, kSwipeDown = 3 };

struct Swipe {
    float swipeThreshold = 10;
    SwipeThresholdType thresholdType = SwipeThresholdType::Distance;
    bool _swipeCompleted = false;

    void OnTouchBegan(const TouchInput& touch);
    // May raise InputHandler::OnSwipe. In Speed mode a touch that has no
    // time yet (a frame without game time) gives no swipe that frame.
    void OnTouchMoved(const TouchInput& touch);

    void Visit(eng::FieldVisitor& v) {
        eng::Field(v, "swipeThreshold", swipeThreshold);
        eng::Field(v, "thresholdType", thresholdType);
    }
};
