/*
 * Translates trigger contacts into PlayerController calls by comparing the met object's tag. A
 * typical branch looks up the road object's component, hands its index or amount to the player,
 * switches off what should not act again, and adds haptics or a sound. The worth and the run state
 * stay in PlayerController; what this code itself keeps up to date is the stored key count.
 */
#include "runner/player_collider.h"

#include "core/game_manager.h"
#include "core/pref_store.h"
#include "core/sound_manager.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "runner/car_coating_gate.h"
#include "runner/coating_gate.h"
#include "runner/color_gate.h"
#include "runner/gate.h"
#include "runner/player_controller.h"
#include "runner/rotate_key.h"
#include "runner/slot_machine_gate.h"

namespace {

// Null when either the hub or its sound manager is absent; callers then skip the sound and the
// contact still counts.
SoundManager* Sound() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->soundManager.get() : nullptr;
}

// The road object's component: on the met volume's object or above it (a
// gate's volume may sit on a child of the gate).
template <class T>
T* Find(const eng::GameObject& met) {
    return met.GetComponentInParent<T>();
}

}  // namespace

void PlayerCollider::Complain(const eng::GameObject& met, const char* missing) {
    eng::log::Warning("PlayerCollider: " + met.Path() + " is tagged \"" + met.tag() + "\" but has no " + missing +
                      "; ignored");
}

void PlayerCollider::OnTriggerEnter(eng::Collider* other) {
    PlayerController* player = playerController.get();
    // Without a player nothing is used up: volumes stay enabled and keys stay uncounted.
    if (!other || !player) return;
    eng::GameObject& met = *other->gameObject();
    const std::string& tag = met.tag();

    if (tag == "Gate") {
        Gate* gate = Find<Gate>(met);
        // Returning the void call logs and leaves at once, so a gate without its component is
        // neither applied nor switched off.
        if (!gate) return Complain(met, "Gate");
        // The sibling side goes first, so brushing both sides applies one amount.
        if (eng::Collider* sibling = gate->otherCollider.get()) sibling->SetEnabled(false);
        // The flag picks the one amount that is read; the other field is ignored.
        if (gate->isMultiplication) player->MultiplyGatePassed(gate->gateMultiplyAmount);
        else player->GatePassed(gate->gatePrice);
        other->SetEnabled(false);
    }
    if (tag == "Finish") {
        player->FinishOperations();
        eng::Haptics::Medium();
    }
    if (tag == "CoatingGate") {
        CoatingGate* gate = Find<CoatingGate>(met);
        if (!gate) return Complain(met, "CoatingGate");
        player->CoatingGatePassed(gate->coatingIndex);
        eng::Haptics::Medium();
        if (SoundManager* s = Sound()) s->Play_CoatingDoor();
    }
    if (tag == "ColorGate") {
        ColorGate* gate = Find<ColorGate>(met);
        if (!gate) return Complain(met, "ColorGate");
        player->ColorGatePassed(gate->colorIndex);
        gate->gameObject()->SetActive(false);
        eng::Haptics::Medium();
        if (SoundManager* s = Sound()) s->Play_ColorDoor();
    }
    if (tag == "CarCoatingGate") {
        CarCoatingGate* gate = Find<CarCoatingGate>(met);
        if (!gate) return Complain(met, "CarCoatingGate");
        player->CarCoatingGatePassed(gate->carCoatingIndex);
        gate->gameObject()->SetActive(false);
        eng::Haptics::Medium();
        if (SoundManager* s = Sound()) s->Play_ColorDoor();
    }
    if (tag == "RoadObstacle") {
        player->ObstaclePassed();
        other->SetEnabled(false);
        eng::Haptics::Medium();
    }
    if (tag == "ChestKey") {
        // The key model carries the turning; its volume may be a child.
        RotateKey* key = Find<RotateKey>(met);
        (key ? key->gameObject() : &met)->SetActive(false);
        eng::Haptics::Medium();
        player->KeyCollected();
        // The count lives in PrefStore and not in the player, so the fresh player of another level
        // does not reset it; a stored 2 becomes 3.
        PrefStore::SetInt(kChestKeyCountKey, PrefStore::GetInt(kChestKeyCountKey) + 1);
        if (SoundManager* s = Sound()) s->Play_GatePassSuccess();
    }
    if (tag == "SpeedUpCollider") player->SpeedUpColliderPassed();
    if (tag == "SlowDownCollider") player->SlowDownColliderPassed();
    if (tag == "SlotMachine") {
        SlotMachineGate* slot = Find<SlotMachineGate>(met);
        if (!slot) return Complain(met, "SlotMachineGate");
        // Switched off before the reward is requested, so this volume cannot open a second request
        // while the first awaits its answer.
        other->SetEnabled(false);
        player->SlotMachineRewardPassed(slot->slotIndex);
    }
}

void PlayerCollider::VisitFields(eng::FieldVisitor& v) { eng::Field(v, "playerController", playerController); }

void PlayerCollider::CheckRules(eng::RuleChecker& r) const {
    // OnTriggerEnter returns at once without this reference, which would leave every gate, key and
    // finish without effect.
    r.Require(static_cast<bool>(playerController), "playerController", "must name the level's PlayerController");
}
