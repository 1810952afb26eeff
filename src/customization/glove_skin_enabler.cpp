/*
 * Applies one flag to one canvas group; the flag is refreshed from the remote switch first.
 */
#include "customization/glove_skin_enabler.h"

#include "core/dvr.h"
#include "platform/mediation_sdk.h"
#include "platform/ui.h"

void GloveSkinEnabler::OnEnable() {
    // Before remote config has initialised, the flag keeps its present value, and that value is
    // what gets applied.
    if (eng::MediationSdk::Get().RemoteConfigInitialised()) gloveSkinEnabled = DVR::SKIN_RV_ON();
    eng::CanvasGroup* group = gloveCanvas.get();
    if (!group) return;
    group->SetAlpha(gloveSkinEnabled ? 1.0f : 0.0f);
    group->SetInteractable(gloveSkinEnabled);
    group->SetBlocksRaycasts(gloveSkinEnabled);
}

void GloveSkinEnabler::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "gloveCanvas", gloveCanvas);
    eng::Field(v, "gloveSkinEnabled", gloveSkinEnabled);
}
