#pragma once
// Sits on the player's trigger volume and turns each meeting with a road
// object into an operation of the player controller, chosen by the other
// object's tag:
//
//   "Gate"             the sibling side of a pair is switched off first, then
//                      the factor or the money amount applies; the met
//                      volume switches off
//   "Finish"           the run ends
//   "CoatingGate"      interior coating
//   "ColorGate"        paint; the gate disappears
//   "CarCoatingGate"   premium coating; the gate disappears
//   "RoadObstacle"     a tenth of the worth; the volume switches off
//   "ChestKey"         the key disappears and "ChestKeyCount" grows by one
//   "SpeedUpCollider", "SlowDownCollider"   speed lines on / off
//   "SlotMachine"      the volume switches off, the slot reward is offered
//
// Switched-off volumes make gates, obstacles and slot machines act once;
// the finish and the speed-line volumes stay on. A met object whose tag
// names a kind but which lacks that kind's component is reported once and
// otherwise ignored.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
class Collider;
}

class PlayerController;

class PlayerCollider : public eng::Component {
public:
    static constexpr const char* kChestKeyCountKey = "ChestKeyCount";

    eng::Ref<PlayerController> playerController;

    void OnTriggerEnter(eng::Collider* other) override;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;

private:
    void Complain(const eng::GameObject& met, const char* missing);
};
