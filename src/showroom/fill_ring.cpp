/*
 * Steps a ring's timer on values the caller owns and passes by reference, so nothing is stored
 * here between calls. Enter and Exit belong to the trigger events and Step to the caller's update.
 */
#include "showroom/fill_ring.h"

#include <algorithm>

#include "channel/net_serve.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace fill_ring {

bool IsPlayer(const eng::Collider* other) { return other && other->gameObject()->CompareTag(kPlayerTag); }

void Enter(bool& timerStarted, float& filltimeSpent) {
    timerStarted = true;
    filltimeSpent = 0;
}

void Exit(bool& timerStarted, float& filltimeSpent, eng::Image* fillImage) {
    timerStarted = false;
    filltimeSpent = 0;
    SetFill(fillImage, 0);
}

// A full ring is turned away by the first test, so true comes back only once per entry. With
// fillTime 2, 1.99 spent and a frame of 0.02 s, the time becomes 2.01 and Step returns true; the
// next call returns false.
bool Step(bool timerStarted, float& filltimeSpent, float fillTime, eng::Image* fillImage) {
    if (!timerStarted || filltimeSpent >= fillTime) return false;
    filltimeSpent += eng::time().deltaTime;
    // Within the engine's timing tolerance, so float drift cannot skip the fill.
    if (filltimeSpent >= fillTime - 1e-5f) filltimeSpent = std::max(filltimeSpent, fillTime);
    SetFill(fillImage, fillTime > 0 ? std::min(1.0f, filltimeSpent / fillTime) : 1.0f);
    return filltimeSpent >= fillTime;
}

void SetFill(eng::Image* fillImage, float amount) {
    if (fillImage) fillImage->SetFillAmount(amount);
}

void ShowVideoBadge(eng::GameObject& ring) {
    if (eng::Transform* icon = ring.transform().Find(kVideoIconPath)) icon->gameObject()->SetActive(NetServe::isVideoIconShow);
}

void HideVideoBadge(eng::GameObject& ring) {
    if (eng::Transform* icon = ring.transform().Find(kVideoIconPath)) icon->gameObject()->SetActive(false);
}

}  // namespace fill_ring
