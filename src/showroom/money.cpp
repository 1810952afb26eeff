/*
 * Flies a note from its launch point to the area's mark, then pays the area and hides. Both end
 * points are fixed at launch, so a mark that moves later is not followed.
 */
#include "showroom/money.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "showroom/money_unlockable_collider.h"

namespace {

// Spherical interpolation of two points as vectors: the direction turns
// evenly and the length blends linearly.
eng::Vector3 Slerp(eng::Vector3 a, eng::Vector3 b, float t) {
    const float la = a.Magnitude(), lb = b.Magnitude();
    if (la < 1e-6f || lb < 1e-6f) return eng::Vector3::Lerp(a, b, t);
    const eng::Vector3 ua = a / la, ub = b / lb;
    const float dot = std::clamp(eng::Vector3::Dot(ua, ub), -1.0f, 1.0f);
    const float theta = std::acos(dot) * t;
    // The part of b's direction at right angles to a's. It vanishes when the two are parallel or
    // opposite, and the straight blend takes over.
    eng::Vector3 rel = ub - ua * dot;
    const float relLength = rel.Magnitude();
    if (relLength < 1e-6f) return eng::Vector3::Lerp(a, b, t);
    rel = rel / relLength;
    return (ua * std::cos(theta) + rel * std::sin(theta)) * (la + (lb - la) * t);
}

}  // namespace

void Money::GoToBuildPosition(MoneyUnlockableCollider* area) {
    unlockableArea = area;
    target = area ? area->moneyTargetTransform : eng::Ref<eng::GameObject>();
    start_ = transform().position();
    end_ = target ? target->transform().position() : start_;
    elapsed_ = 0;
    flying_ = true;
    launchFrame_ = eng::time().frameCount;
    StepFlight();
}

void Money::StepFlight() {
    elapsed_ += eng::time().deltaTime;
    transform().SetPosition(Slerp(start_, end_, std::min(1.0f, elapsed_ / kFlightSeconds)));
}

void Money::Update() {
    // The launch already took this frame's step; a second one would count its time twice.
    if (!flying_ || eng::time().frameCount == launchFrame_) return;
    // Payment waits for the update after arrival: with frames of 0.1 s the fifth step lands and
    // the sixth frame pays.
    if (elapsed_ < kFlightSeconds - 1e-5f) {
        StepFlight();
        return;
    }
    flying_ = false;
    if (MoneyUnlockableCollider* area = unlockableArea.get()) area->ReceiveMoney(kNoteValue);
    gameObject()->SetActive(false);
}
