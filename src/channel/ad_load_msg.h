#pragma once
// The holder of the native message panel ("load_msg"): while it is enabled
// the channel's panel is open at its marker image's rectangle, and disabling
// it closes the panel. Put it inside the screen that shows the panel, so
// that the panel comes and goes with that screen.
//
// The marker only lays out the place; the SDK draws the panel, so the
// marker is hidden at run time.
#include "platform/object.h"
#include "platform/ui.h"

class AdLoadMsg : public eng::Component {
public:
    float m_Rate = 1;  // a size for AD::OpenLoadMsg; the marker's rectangle is used instead
    eng::Ref<eng::Image> img;
    bool inited = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;

private:
    void HideMarker();
};
