/*
 * Collects money toward a price, saves what has been paid and unlocks the linked item once the
 * price is met. Arriving notes call ReceiveMoney, which moves money from the global balance into
 * the area. The trigger events and Update drive only the ring picture and have no part in paying.
 */
#include "showroom/money_unlockable_collider.h"

#include <algorithm>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "showroom/fill_ring.h"
#include "showroom/unlockable_item.h"

namespace {

EconomyManager* Economy() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->economyManager.get() : nullptr;
}

}  // namespace

void MoneyUnlockableCollider::Awake() {
    SetFill(0);
    // Must be set before LoadUnlockArea, which reads by this key. The name is joined without a
    // separator: "Hall" gives "Hallcurrent_money". Two areas with the same name would share one
    // saved amount.
    currentMoneyPrefs = unlockAreaName + "current_money";
    LoadUnlockArea();
}

void MoneyUnlockableCollider::LoadUnlockArea() {
    // An area with moneyNeeded 0 has no saved amount to read and goes straight to the checks.
    if (moneyNeeded > 0) {
        currentMoney = PrefStore::GetFloat(currentMoneyPrefs);
        moneyCountedBeforeObjectReach = currentMoney;
        ShowRemaining();
    }
    CheckNeeds();
    CheckVisualNeeds();
}

void MoneyUnlockableCollider::ShowRemaining() {
    if (eng::Text* t = moneyAmountText.get()) t->SetText(EconomyManager::GetFormattedString(moneyNeeded - currentMoney));
}

void MoneyUnlockableCollider::CheckNeeds() {
    needMoney = currentMoney < moneyNeeded;
    // Paying the exact price is enough. This runs on each load and each payment, so UnlockObject
    // can be called again for an item that is already open.
    if (!(moneyNeeded > currentMoney))
        if (UnlockableItem* item = linkedUnlockableItem.get()) item->UnlockObject();
}

// Goes by its own count, which loading sets to the saved amount and ReceiveMoney does not raise.
void MoneyUnlockableCollider::CheckVisualNeeds() { visualNeedMoney = moneyCountedBeforeObjectReach < moneyNeeded; }

void MoneyUnlockableCollider::ReceiveMoney(float amount) {
    EconomyManager* economy = Economy();
    const float have = economy ? economy->GlobalMoney() : 0.0f;
    // A note never takes more than the balance holds: with 300 left, a note of 1000 pays 300.
    // Without an economy manager the balance counts as 0 and nothing is paid.
    amount = std::max(0.0f, std::min(amount, have));
    if (economy) economy->SetGlobalMoney(have - amount);
    currentMoney += amount;
    // Saved before CheckNeeds, so the payment is already stored when the item unlocks.
    PrefStore::SetFloat(currentMoneyPrefs, currentMoney);
    CheckNeeds();
    ShowRemaining();
}

void MoneyUnlockableCollider::SetFill(float f) { fill_ring::SetFill(fillImage.get(), f); }

// The ring is a cue only here: its fill fires nothing.
void MoneyUnlockableCollider::Update() { fill_ring::Step(timerStarted, filltimeSpent, fillTime, fillImage.get()); }

void MoneyUnlockableCollider::OnTriggerEnter(eng::Collider* other) {
    if (fill_ring::IsPlayer(other)) fill_ring::Enter(timerStarted, filltimeSpent);
}

void MoneyUnlockableCollider::OnTriggerExit(eng::Collider* other) {
    if (fill_ring::IsPlayer(other)) fill_ring::Exit(timerStarted, filltimeSpent, fillImage.get());
}

void MoneyUnlockableCollider::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "unlockAreaName", unlockAreaName);
    eng::Field(v, "fillObject", fillObject);
    eng::Field(v, "fillImage", fillImage);
    eng::Field(v, "fillTime", fillTime);
    eng::Field(v, "moneyNeeded", moneyNeeded);
    eng::Field(v, "moneyTargetTransform", moneyTargetTransform);
    eng::Field(v, "moneyAmountText", moneyAmountText);
    eng::Field(v, "linkedUnlockableItem", linkedUnlockableItem);
}

void MoneyUnlockableCollider::CheckRules(eng::RuleChecker& r) const {
    r.Require(!unlockAreaName.empty(), "unlockAreaName", "must not be empty: the paid money is saved under it");
    // Zero is allowed and stands for an area without a price.
    r.Require(moneyNeeded >= 0, "moneyNeeded", "must not be negative");
}

void MoneyUnlockableCollider::Declare(eng::ComponentType<MoneyUnlockableCollider>& t) {
    t.Op("CheckNeeds", &MoneyUnlockableCollider::CheckNeeds).Op("LoadUnlockArea", &MoneyUnlockableCollider::LoadUnlockArea);
}
