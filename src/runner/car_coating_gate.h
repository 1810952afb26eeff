#pragma once
// A premium-coating gate (tagged "CarCoatingGate"): passing it gives the
// car coating carCoatingIndex, a paint texture numbered after the plain
// colours.
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
class SpriteRenderer;
}

class CarCoatingGate : public eng::Component {
public:
    int carCoatingIndex = 0;
    eng::Ref<eng::SpriteRenderer> colorSpriteRenderer;

    // Shows the showroom's picture of the coating (left as authored when the
    // index is outside that list or there is no showroom).
    void Start() override;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
};
