/*
 * Keeps a podium and its linked slot locked or open together. Awake closes the slot, then reopens
 * it if the saved flag is 1. A later unlock goes through UnlockObject, with the pop and confetti.
 * Both ways end in OpenSlot, the one place that writes the flag and enables the slot.
 */
#include "showroom/unlockable_item.h"

#include "core/pref_store.h"
#include "platform/particles.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "showroom/show_room_item.h"
#include "showroom/unlock_save.h"

void UnlockableItem::Awake() {
    if (ShowRoomItem* slot = linkedShowroomItem.get()) {
        slot->unlockableItemReference = this;
        slot->foredByUnlocableItem = true;
        // Closed before the saved flag is checked; in the other order a podium unlocked earlier
        // would end up with a closed slot.
        slot->isEnabled = false;
    }
    uniquePrefsKey = "Object_" + id;
    uniqueCurrentMoneyPrefsKey = "Object_" + id + "_CurrentMoney";
    if (GetUnlockedStatus()) UnlockImmidiate();
}

bool UnlockableItem::GetUnlockedStatus() {
    // Rebuilt from id so the answer does not depend on Awake having run: id "A" gives "Object_A".
    uniquePrefsKey = "Object_" + id;
    return unlock_save::ReadFlag(uniquePrefsKey);
}

// Writes under uniquePrefsKey as it stands, so the key must be built before this is called.
// Repeating it is harmless: it stores 1 over 1.
void UnlockableItem::OpenSlot() {
    PrefStore::SetInt(uniquePrefsKey, 1);
    if (ShowRoomItem* slot = linkedShowroomItem.get()) slot->isEnabled = true;
}

void UnlockableItem::UnlockImmidiate() {
    if (eng::GameObject* area = unlockAreaReference.get()) area->SetActive(false);
    if (eng::GameObject* silhouette = silhouetteObject.get()) silhouette->SetActive(false);
    if (eng::GameObject* podium = unlockedObject.get()) {
        // Sets full scale outright, whereas UnlockObject grows back to whatever scale the podium
        // had.
        podium->transform().SetLocalScale({1, 1, 1});
        podium->SetActive(true);
    }
    OpenSlot();
}

void UnlockableItem::UnlockObject() {
    // The area is moved away but stays active here, unlike in UnlockImmidiate, which switches it
    // off.
    if (eng::GameObject* area = unlockAreaReference.get()) area->transform().SetPosition(kOutOfReach);
    if (eng::GameObject* silhouette = silhouetteObject.get()) silhouette->SetActive(false);
    if (eng::GameObject* podium = unlockedObject.get()) {
        // An unlock while the pop still runs starts it over from nothing.
        eng::Tween::Kill(podium->transform(), true);
        // Must be read before the scale is zeroed, or the pop would grow from nothing to nothing.
        const eng::Vector3 scale = podium->transform().localScale();
        podium->transform().SetLocalScale({0, 0, 0});
        podium->SetActive(true);
        eng::Tween::Scale(podium->transform(), scale, kPopSeconds).SetEase(eng::Ease::OutBounce);
    }
    uniquePrefsKey = "Object_" + id;
    OpenSlot();
    if (eng::ParticleSystem* confetti = confettiParticle.get()) confetti->Play();
}

void UnlockableItem::PlayerInteractionCompleted() {
    // With openByReward false a watched video changes nothing, neither the look nor the save.
    if (openByReward) UnlockObject();
}

void UnlockableItem::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "id", id);
    eng::Field(v, "unlockAreaReference", unlockAreaReference);
    eng::Field(v, "openByReward", openByReward);
    eng::Field(v, "unlockMoney", unlockMoney);
    eng::Field(v, "moneyCollected", moneyCollected);
    eng::Field(v, "unlockedObject", unlockedObject);
    eng::Field(v, "silhouetteObject", silhouetteObject);
    eng::Field(v, "linkedShowroomItem", linkedShowroomItem);
    eng::Field(v, "confettiParticle", confettiParticle);
}

void UnlockableItem::CheckRules(eng::RuleChecker& r) const {
    // Podiums with empty ids would share the key "Object_" and so unlock each other at the next
    // start.
    r.Require(!id.empty(), "id", "must not be empty: the unlock is saved under it");
}

void UnlockableItem::Declare(eng::ComponentType<UnlockableItem>& t) {
    t.Op("UnlockObject", &UnlockableItem::UnlockObject)
        .Op("UnlockImmidiate", &UnlockableItem::UnlockImmidiate)
        .Op("PlayerInteractionCompleted", &UnlockableItem::PlayerInteractionCompleted);
}
