/*
 * Handles one chest: its opening, the reveal of the room's prize and its return to the closed
 * state. A click shows the content, pays out any money and reports to the room, which keeps the
 * keys. For the prize, two delayed steps follow, ResetContentPrice and then
 * ResetButtonsAfterReveal, and the room's IsRevealingPrice flag blocks other chests until the
 * second is done.
 */
#include "bonus/chest_object_ui.h"

#include "bonus/box_opening_manager.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "ui/ui_manager.h"

namespace {

// Scaling and moving share one duration, so both end together; the ease shapes only the scaling. A
// null object is skipped.
void GrowAndFly(eng::GameObject* obj, float scale, eng::Vector3 to, eng::Ease ease) {
    if (!obj) return;
    eng::Tween::Scale(obj->transform(), scale, ChestObjectUI::kRevealFly).SetEase(ease);
    eng::Tween::Move(obj->transform(), to, ChestObjectUI::kRevealFly);
}

}  // namespace

// Kept as the place the prize flies back to, and as its target when the room names none.
void ChestObjectUI::Start() { FirstPos = transform().position(); }

void ChestObjectUI::OnClickChest() {
    BoxOpeningManager* room = BoxOpeningManager_.get();
    if (!room || room->IsRevealingPrice || IsOpened) return;
    eng::GameObject* content = ContentImage ? ContentImage->gameObject() : nullptr;
    if (content) content->SetActive(true);
    SetInteractable(false);
    if (eng::Image* box = BoxImage.get()) box->gameObject()->SetActive(false);
    // Lets SwitchButtons pass this chest over when it unlocks the others again.
    IsOpened = true;
    eng::GameObject* sun = JapanSun.get();
    if (sun) {
        sun->SetActive(true);
        // Each loop adds another full turn to the last angle, so the rotation runs on without a
        // jump and never ends by itself.
        eng::Tween::LocalRotate(sun->transform(), {0, 0, -360}, kSunTurnTime, eng::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, eng::LoopType::Incremental);
    }
    if (boxContent == 1) {
        // Must come before ChestOpened, which reads the flag to pick the longer wait before the
        // more-keys offer.
        room->IsRevealingPrice = true;
        if (sun) sun->transform().SetLocalScale({0, 0, 0});
        room->SwitchButtons(false);
        const eng::Vector3 top = room->PriceGoPos ? room->PriceGoPos->transform().position() : FirstPos;
        GrowAndFly(sun, kRevealScale, top, eng::Ease::OutBack);
        GrowAndFly(content, kRevealScale, top, eng::Ease::OutBack);
        Invoke("ResetContentPrice", kRevealHold);
        // Read before it is raised: at 4 the last gift is won and 5 is saved, so the next room's
        // prize is money. At 5 the code falls through to the payout below.
        const int gifts = BoxOpeningManager::SavedGiftIndex();
        if (gifts < BoxOpeningManager::kGiftCount) {
            // The gift is won; it pays no money.
            PrefStore::SetInt(BoxOpeningManager::kGiftIndexKey, gifts + 1);
            room->ChestOpened(MoneyAmount);
            return;
        }
    }
    if (GameManager* hub = GameManager::instance.get())
        if (UIManager* ui = hub->uiManager.get()) ui->CollectMoneyFromChests(MoneyAmount);
    room->ChestOpened(MoneyAmount);
}

void ChestObjectUI::ResetContentPrice() {
    GrowAndFly(JapanSun.get(), 1, FirstPos, eng::Ease::OutSine);
    GrowAndFly(ContentImage ? ContentImage->gameObject() : nullptr, 1, FirstPos, eng::Ease::OutSine);
    Invoke("ResetButtonsAfterReveal", kRevealResume);
}

void ChestObjectUI::ResetButtonsAfterReveal() {
    BoxOpeningManager* room = BoxOpeningManager_.get();
    if (!room) return;
    // If the prize took the last key, the chests stay locked until a video brings more. The flag
    // is cleared either way.
    if (room->KeyCount > 0) room->SwitchButtons(true);
    room->IsRevealingPrice = false;
}

// Leaves the chest locked as well as closed; the room's PopIn unlocks it on the next visit.
void ChestObjectUI::ResetChest(const std::string& moneySprite) {
    boxContent = 0;
    if (eng::Text* t = MoneyAmountText.get()) t->SetText("");
    MoneyAmount = 0;
    if (eng::Image* content = ContentImage.get()) {
        content->SetSprite(moneySprite);
        content->gameObject()->SetActive(false);
    }
    if (eng::Image* box = BoxImage.get()) box->gameObject()->SetActive(true);
    SetInteractable(false);
    IsOpened = false;
    if (eng::GameObject* sun = JapanSun.get()) {
        // Its endless turn would go on behind the closed chest.
        eng::Tween::Kill(sun->transform());
        sun->SetActive(false);
    }
}

void ChestObjectUI::SetInteractable(bool on) {
    if (eng::Button* b = ChestButton.get()) b->SetInteractable(on);
}

void ChestObjectUI::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "IsOpened", IsOpened);
    eng::Field(v, "boxContent", boxContent);
    eng::Field(v, "BoxImage", BoxImage);
    eng::Field(v, "ContentImage", ContentImage);
    eng::Field(v, "MoneyAmount", MoneyAmount);
    eng::Field(v, "MoneyAmountText", MoneyAmountText);
    eng::Field(v, "ChestButton", ChestButton);
    eng::Field(v, "BoxOpeningManager_", BoxOpeningManager_);
    eng::Field(v, "JapanSun", JapanSun);
}

void ChestObjectUI::Declare(eng::ComponentType<ChestObjectUI>& t) {
    t.Op("OnClickChest", &ChestObjectUI::OnClickChest)
        .Op("ResetContentPrice", &ChestObjectUI::ResetContentPrice)
        .Op("ResetButtonsAfterReveal", &ChestObjectUI::ResetButtonsAfterReveal);
}
