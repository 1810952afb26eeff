/*
 * Exposes the slot number as a field and checks it by asking PlayerController for that slot's
 * reward.
 */
#include "runner/slot_machine_gate.h"

#include "runner/player_controller.h"

void SlotMachineGate::VisitFields(eng::FieldVisitor& v) { eng::Field(v, "slotIndex", slotIndex); }

void SlotMachineGate::CheckRules(eng::RuleChecker& r) const {
    r.Require(PlayerController::SlotReward(slotIndex) >= 0, "slotIndex", "must name a reward slot (0 to 6)");
}
