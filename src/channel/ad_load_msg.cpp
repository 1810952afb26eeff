/*
 * Ties the message panel to this component's enabled state: OnEnable opens it through AD at the
 * marker's rectangle and OnDisable closes it.
 */
#include "channel/ad_load_msg.h"

#include "channel/ad.h"
#include "platform/fields.h"
#include "platform/log.h"

void AdLoadMsg::Awake() {
    if (inited) return;
    inited = true;
    HideMarker();
}

void AdLoadMsg::OnEnable() {
    eng::Image* marker = img.get();
    // A missing image and an image without a rectangle end alike, with a warning and no panel.
    const eng::RectTransform* rect = marker ? marker->rectTransform() : nullptr;
    if (!rect) {
        eng::log::Warning("AdLoadMsg on " + gameObject()->Path() + ": no marker rectangle to open the panel at");
        return;
    }
    AD::OpenMSGRect(*rect);
}

void AdLoadMsg::OnDisable() {
    // Nothing is closed unless AD reports the panel open.
    if (!AD::isLoadMsgOpened()) return;
    AD::CloseLoadMsg();
    HideMarker();
}

void AdLoadMsg::HideMarker() {
    if (eng::Image* marker = img.get()) marker->SetEnabled(false);
}

void AdLoadMsg::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "m_Rate", m_Rate);
    eng::Field(v, "img", img);
}

void AdLoadMsg::CheckRules(eng::RuleChecker& r) const {
    r.Require(static_cast<bool>(img), "img", "must name the marker image");
}
