#include "channel/glove_button.h"

#include "channel/ad.h"
#include "channel/glove_unlock_panel.h"
#include "channel/net_serve.h"
#include "platform/scheduler.h"
#include "platform/world.h"

void GloveButton::OnEnable() {
    GloveUnlockPanel::LoadOwned(ActivatedList);
    NotCheck = GloveId >= 0 && static_cast<size_t>(GloveId) < ActivatedList.size() &&
               ActivatedList[static_cast<size_t>(GloveId)] == 1;
    if (NotCheck) return;
    checkTime = 0;
    Check();
    if (!NetServe::isHaveNet) {
        if (eng::GameObject* b = AdButton.get()) b->SetActive(false);
    } else if (!NetServe::isVideoIconShow) {
        for (auto& ref : CloseObj)
            if (eng::GameObject* icon = ref.get()) icon->SetActive(false);
    }
}

void GloveButton::Update() {
    if (NotCheck || !NetServe::isHaveNet) return;
    checkTime += world().time().deltaTime;
    if (checkTime + eng::kStepTolerance < kCheckSeconds) return;
    checkTime = 0;
    Check();
}

void GloveButton::Check() { gameObject()->SetActive(AD::IsVideoReady(adName)); }

void GloveButton::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "GloveId", GloveId);
    eng::Field(v, "ActivatedList", ActivatedList);
    eng::Field(v, "adName", adName);
    eng::Field(v, "AdButton", AdButton);
    eng::Field(v, "CloseObj", CloseObj);
}
