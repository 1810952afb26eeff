// The autoplay bot in a car's close-up view (opened with the view-car button
// on its podium): it looks at the car a moment, as a player turning it on the
// turntable would, then presses the way back to the hall; on a parts visit
// it puts a part on the car first (autoplay_shop.cpp).
#include "app/autoplay_bot.h"

namespace {

constexpr const char* kCloseView = "UI/ShowroomView/CustomizationCanvas/CloseCustomizationButton";
constexpr float kLookSeconds = 1.2f;  // looks at the car before going back

}  // namespace

bool AutoplayBot::PlayCloseUp(float seconds) {
    if (bool closed = false; PlayShowroomTutorial(&closed)) return closed;
    if (partsDue_) return PlayParts();
    return seconds >= kLookSeconds && PressAt(kCloseView);
}
