#include "runner/swipe.h"

#include <cmath>

#include "runner/input_handler.h"

void Swipe::OnTouchBegan(const TouchInput&) { _swipeCompleted = false; }

void Swipe::OnTouchMoved(const TouchInput& touch) {
    if (_swipeCompleted) return;
    const float dx = touch.ScreenPosition.x - touch.FirstScreenPosition.x;
    const float dy = touch.ScreenPosition.y - touch.FirstScreenPosition.y;
    const bool horizontal = std::fabs(dx) > std::fabs(dy);  // a tie counts as vertical
    float value = (horizontal ? dx : dy) / TouchInput::Dpi();
    if (thresholdType == SwipeThresholdType::Speed) {
        // No time has passed on this touch yet (a paused or zero-scale frame):
        // there is no speed to compare, so wait for a frame that has one.
        if (!(touch.TouchTime > 0)) return;
        value *= 1.0f / touch.TouchTime;
    }
    if (std::fabs(value) < swipeThreshold) return;
    int direction;
    if (horizontal) direction = value > 0 ? kSwipeRight : kSwipeLeft;
    else direction = value > 0 ? kSwipeUp : kSwipeDown;
    _swipeCompleted = true;
    Utilities::InputHandler::OnSwipe.Raise(direction);
}
