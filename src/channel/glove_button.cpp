/*
 * Keeps one glove's video button in step with ownership, network and video readiness. OnEnable
 * looks at once, and Update repeats the look on a timer until Owned reports the glove as won,
 * which sets NotCheck and ends the polling until the next enable.
 */
#include "channel/glove_button.h"

#include "channel/ad.h"
#include "channel/net_serve.h"
#include "customization/glove_ownership.h"
#include "platform/world.h"

// Refreshes the list from the store before reading it. A GloveId outside the list counts as not
// owned.
bool GloveButton::Owned() {
    GloveOwnership::Overlay(ActivatedList);
    return GloveId >= 0 && GloveId < static_cast<int>(ActivatedList.size()) &&
           ActivatedList[static_cast<size_t>(GloveId)] == 1;
}

void GloveButton::OnEnable() {
    checkTime = 0;
    NotCheck = Owned();
    if (NotCheck) return;
    Check();
}

void GloveButton::Update() {
    // Offline the timer stands still and resumes from its old value.
    if (NotCheck || !NetServe::isHaveNet) return;
    checkTime += world().time().deltaTime;
    if (checkTime < kCheckPeriod) return;
    checkTime = 0;
    // Won since the last look (the selection panel hides the badge itself).
    if (Owned()) {
        NotCheck = true;
        return;
    }
    Check();
}

void GloveButton::Check() {
    eng::GameObject* button = AdButton.get();
    if (!NetServe::isHaveNet) {
        if (button) button->SetActive(false);
        return;
    }
    if (button) button->SetActive(AD::IsVideoReady(adName));
    // Icons are only ever hidden here, never switched back on.
    if (!NetServe::isVideoIconShow)
        for (auto& icon : CloseObj)
            if (eng::GameObject* g = icon.get()) g->SetActive(false);
}

void GloveButton::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "GloveId", GloveId);
    eng::Field(v, "ActivatedList", ActivatedList);
    eng::Field(v, "checkTime", checkTime);
    eng::Field(v, "adName", adName);
    eng::Field(v, "AdButton", AdButton);
    eng::Field(v, "CloseObj", CloseObj);
}
