/*
 * Ties two scene objects to the readiness of their videos by polling: Start makes the first check,
 * and Update adds up frame time until the next is due.
 */
#include "channel/update_ad_show.h"

#include "channel/ad.h"
#include "channel/net_serve.h"
#include "platform/scheduler.h"
#include "platform/world.h"

void UpdateAdShow::Start() {
    if (!NetServe::isHaveNet) {
        if (eng::GameObject* o = Segway_FunitureAd.get()) o->SetActive(false);
        if (eng::GameObject* o = Car_CarSpaceAd.get()) o->SetActive(false);
        return;
    }
    Check();
}

void UpdateAdShow::Update() {
    if (!NetServe::isHaveNet) return;
    checkTime += world().time().deltaTime;
    // The tolerance lets a sum of float frame times that ends just short of 10 s count as due.
    if (checkTime + eng::kStepTolerance < kCheckSeconds) return;
    checkTime = 0;
    Check();
}

void UpdateAdShow::Check() {
    if (eng::GameObject* o = Segway_FunitureAd.get()) o->SetActive(AD::IsVideoReady(kFurnitureVideo));
    if (eng::GameObject* o = Car_CarSpaceAd.get()) o->SetActive(AD::IsVideoReady(kCarSpaceVideo));
}
