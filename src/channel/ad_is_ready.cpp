/*
 * Matches an object's visibility to its video's readiness; while offline the timer stands still
 * and keeps its count.
 */
#include "channel/ad_is_ready.h"

#include "channel/ad.h"
#include "channel/net_serve.h"
#include "platform/scheduler.h"
#include "platform/world.h"

void ADisReady::OnEnable() {
    checkTime = 0;
    Check();
}

void ADisReady::Update() {
    if (!NetServe::isHaveNet) return;
    checkTime += world().time().deltaTime;
    // The tolerance accepts a sum that rounding left just under 10 s.
    if (checkTime + eng::kStepTolerance < kCheckSeconds) return;
    checkTime = 0;
    Check();
}

void ADisReady::Check() { gameObject()->SetActive(AD::IsVideoReady(adName)); }

void ADisReady2::OnEnable() { gameObject()->SetActive(AD::IsVideoReady(adName)); }
