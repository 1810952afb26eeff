#include "channel/update_ad_show.h"

#include "channel/ad.h"
#include "channel/net_serve.h"
#include "platform/registry.h"
#include "platform/time.h"

void UpdateAdShow::Start() {
    if (!NetServe::isHaveNet) {
        if (eng::GameObject* g = Segway_FunitureAd.get()) g->SetActive(false);
        if (eng::GameObject* g = Car_CarSpaceAd.get()) g->SetActive(false);
        return;
    }
    CheckReady();
}

void UpdateAdShow::Update() {
    if (!NetServe::isHaveNet) return;
    checkTime += eng::time().deltaTime;
    if (checkTime < kCheckSeconds - 1e-5f) return;
    checkTime = 0;
    CheckReady();
}

void UpdateAdShow::CheckReady() {
    if (eng::GameObject* g = Segway_FunitureAd.get()) g->SetActive(AD::IsVideoReady("dj_mfzs"));
    if (eng::GameObject* g = Car_CarSpaceAd.get()) g->SetActive(AD::IsVideoReady("item_mfzs"));
}

void UpdateAdShow::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "Segway_FunitureAd", Segway_FunitureAd);
    eng::Field(v, "Car_CarSpaceAd", Car_CarSpaceAd);
}

void UpdateAdShow::Declare(eng::ComponentType<UpdateAdShow>& t) { t.Op("CheckReady", &UpdateAdShow::CheckReady); }
