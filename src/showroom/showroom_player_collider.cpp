/*
 * Turns the trigger events of the character's collider into showroom actions, chosen by the tag of
 * the object touched. Entering a spend area stores that area and raises inSpendArea; from then on
 * Update counts timeLeft down and calls SpendMoney on each tick that finds enough money.
 * SpendMoney takes a hidden note from the pool, adds its amount to the area's running count and
 * sends it off. The pool marks a note as free by its being inactive, so Awake creates the notes
 * hidden.
 */
#include "showroom/showroom_player_collider.h"

#include <algorithm>
#include <cmath>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "customization/customization_controller.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/world.h"
#include "showroom/char_movement.h"
#include "showroom/money.h"
#include "showroom/money_unlockable_collider.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_controller.h"
#include "ui/ui_manager.h"

namespace {

// May be null, so callers test the result before reaching for a manager.
GameManager* Hub() { return GameManager::instance.get(); }

}  // namespace

int ShowroomPlayerCollider::PoolSizeNeeded() const {
    // If a flight took 0.75 s with spendTime 0.1, 7.5 would round up to 8 and one more would make
    // 9, which beats a poolCount of 8. A spendTime of zero or less skips the division and asks for
    // one note.
    const int flying = spendTime > 0 ? static_cast<int>(std::ceil(Money::kFlightSeconds / spendTime)) + 1 : 1;
    return std::max(poolCount, flying);
}

void ShowroomPlayerCollider::Awake() {
    PoolObjects();
    charMovement = GetComponent<CharMovement>();
}

void ShowroomPlayerCollider::PoolObjects() {
    if (!pooledObject) return;
    eng::GameObject* spawn = moneySpawnPoint.get();
    const eng::Vector3 at = spawn ? spawn->transform().position() : transform().position();
    // Counting from the present size lets a repeated call add just the notes that are still
    // lacking.
    for (int i = static_cast<int>(pool.size()); i < PoolSizeNeeded(); ++i) {
        eng::GameObject* note = world().Instantiate(pooledObject, at, eng::Quaternion::identity());
        if (!note) break;
        note->SetActive(false);
        pool.emplace_back(note);
    }
}

eng::GameObject* ShowroomPlayerCollider::GetFromPool() {
    for (auto& ref : pool) {
        eng::GameObject* note = ref.get();
        if (!note || note->activeSelf()) continue;
        if (eng::GameObject* spawn = moneySpawnPoint.get()) note->transform().SetPosition(spawn->transform().position());
        note->SetActive(true);
        return note;
    }
    return nullptr;
}

void ShowroomPlayerCollider::Update() {
    if (!inSpendArea) return;
    // Neither trigger handler resets timeLeft, so the rest of an interval carries over to the next
    // visit.
    timeLeft -= eng::time().deltaTime;
    GameManager* hub = Hub();
    EconomyManager* economy = hub ? hub->economyManager.get() : nullptr;
    // A note every spendTime seconds of game time, whatever the frame time:
    // the time past a tick carries over to the next one, and a long frame
    // sends every note that fell due in it.
    while (timeLeft <= 0) {
        // With spendTime 0.1, timeLeft 0.02 and a frame of 0.25 s, timeLeft falls to -0.23, then
        // climbs through -0.13 and -0.03 to 0.07: three ticks in one frame.
        timeLeft = spendTime > 0 ? timeLeft + spendTime : spendTime;
        if (economy && economy->GlobalMoney() > kMinMoneyToSpend) SpendMoney();
        // Without an interval timeLeft never rises above zero, so the loop has to be left by hand;
        // the result is one tick per frame.
        if (spendTime <= 0) break;
    }
}

void ShowroomPlayerCollider::SpendMoney() {
    MoneyUnlockableCollider* area = interactedUnlockable.get();
    if (!area) return;
    area->CheckVisualNeeds();
    if (!area->visualNeedMoney) return;
    // The note is taken first: a tick that finds every note in flight sends
    // nothing and counts nothing, so the counted money is always money that
    // is on its way.
    eng::GameObject* note = GetFromPool();
    Money* money = note ? note->GetComponent<Money>() : nullptr;
    if (!money) {
        // A pooled object without a Money component is hidden again, or it would stay on show and
        // hold its place in the pool.
        if (note) note->SetActive(false);
        return;
    }
    GameManager* hub = Hub();
    EconomyManager* economy = hub ? hub->economyManager.get() : nullptr;
    // A balance of 2500 counts as 1000, a balance of 300 as 300.
    area->moneyCountedBeforeObjectReach += std::min(economy ? economy->GlobalMoney() : 0.0f, kMaxNote);
    area->CheckVisualNeeds();
    money->GoToBuildPosition(area);
}

void ShowroomPlayerCollider::OnTriggerEnter(eng::Collider* other) {
    if (!other) return;
    eng::GameObject* o = other->gameObject();
    GameManager* hub = Hub();
    UIManager* ui = hub ? hub->uiManager.get() : nullptr;
    if (o->CompareTag(kPodiumTag)) {
        ShowRoomItem* slot = o->GetComponent<ShowRoomItem>();
        // Stored even when the slot is empty or null, because OnTriggerExit hands this same
        // reference to the UI.
        interactedShowroomItem = slot;
        if (slot && !slot->isEmpty()) {
            if (CustomizationController* custom = hub ? hub->customizationController.get() : nullptr)
                custom->assignedShowroomCar = slot->assignedCar;
            if (ui) ui->EnableViewCarButton(true, slot);
        }
    } else if (o->CompareTag(kEscapeTag)) {
        if (ui) {
            ui->NextButtonClicked(true);
            ui->StopTimeAndAnalytics();
        }
        if (ShowroomController* showroom = hub ? hub->showroomController.get() : nullptr) showroom->SortShowroomCars();
        if (CharMovement* character = charMovement.get()) character->ResetPos();
    } else if (o->CompareTag(kSpendAreaTag)) {
        inSpendArea = true;
        MoneyUnlockableCollider* area = o->GetComponent<MoneyUnlockableCollider>();
        interactedUnlockable = area;
        // The count restarts from what the area holds now, dropping whatever SpendMoney added to
        // it during an earlier visit.
        if (area) area->moneyCountedBeforeObjectReach = area->currentMoney;
    }
}

void ShowroomPlayerCollider::OnTriggerExit(eng::Collider* other) {
    if (!other) return;
    eng::GameObject* o = other->gameObject();
    if (o->CompareTag(kPodiumTag)) {
        GameManager* hub = Hub();
        if (UIManager* ui = hub ? hub->uiManager.get() : nullptr)
            ui->EnableViewCarButton(false, interactedShowroomItem.get());
    } else if (o->CompareTag(kSpendAreaTag)) {
        // Clearing the area as well as the flag makes a direct call of SpendMoney return early,
        // not just Update.
        interactedUnlockable = nullptr;
        inSpendArea = false;
    }
}

void ShowroomPlayerCollider::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "spendTime", spendTime);
    eng::Field(v, "moneySpawnPoint", moneySpawnPoint);
    eng::Field(v, "poolCount", poolCount);
    eng::Field(v, "pooledObject", pooledObject);
}

void ShowroomPlayerCollider::Declare(eng::ComponentType<ShowroomPlayerCollider>& t) {
    t.Op("SpendMoney", &ShowroomPlayerCollider::SpendMoney).Op("PoolObjects", &ShowroomPlayerCollider::PoolObjects);
}
