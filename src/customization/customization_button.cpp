/*
 * Drives one part button of the customization panel, from its looks to its press. One of the two
 * initialisers must run first, because the press relies on the index, cost and owned state they
 * set. A press puts on an owned part, or else unlocks it for money or a video. Both ways of
 * unlocking meet in OnCustomizationUnlocked, which puts the part on the car, saves the owned flag
 * and refreshes the panel. Owned flags and the gift count live in the PrefStore, while the
 * selected part is read from the car.
 */
#include "customization/customization_button.h"

#include "channel/ad.h"
#include "channel/net_serve.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "customization/customization_ui_controller.h"
#include "platform/haptics.h"
#include "platform/mediation_sdk.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "showroom/showroom_car_entity.h"
#include "ui/ui_manager.h"
#include "ui/ui_access.h"

namespace {

using ui_access::FromHub;
using ui_access::LevelTag;
using ui_access::SetObjectActive;


void Paint(const eng::Ref<eng::Image>& image, eng::Color c) {
    if (eng::Image* i = image.get()) i->SetColor(c);
}

// With no economy manager the balance reads as 0, so a part with a positive cost counts as too
// expensive.
float Money() {
    EconomyManager* economy = FromHub(&GameManager::economyManager);
    return economy ? economy->GlobalMoney() : 0.0f;
}

// Evaluated afresh for the looks and again for the press, so a press goes by the state at that
// moment and not by what was drawn earlier.
bool VideoAvailable() { return NetServe::isHaveNet && AD::IsVideoReady(CustomizationButton::kVideoKey); }

}  // namespace

void CustomizationButton::Awake() {
    // The listener captures a Ref and tests it at each press, so it does not depend on a bare
    // `this` staying alive.
    eng::Ref<CustomizationButton> self(this);
    if (eng::Button* b = button.get()) b->AddListener([self] {
            if (CustomizationButton* me = self.get()) me->OnItemButtonClicked();
        });
}

// ---- owned flags and gifts ---------------------------------------------------------------------

std::string CustomizationButton::OwnedKey(CustomizationType type, int index) {
    // These keys are saved data: a change to the type name, the separator or the numbering would
    // make parts already bought read as not owned.
    return std::string(CustomizationTypeName(type)) + "_" + std::to_string(index);
}

// Only an exact 1 means owned; a missing key reads as 0.
bool CustomizationButton::Owned(CustomizationType type, int index) { return PrefStore::GetInt(OwnedKey(type, index)) == 1; }

int CustomizationButton::GiftsWon() {
    const int won = PrefStore::GetInt("GiftSpoilerIndex");
    // An out-of-range count falls back to 0 instead of being clamped: one above kMaxGifts reads as
    // no gifts, not as the maximum.
    return won >= 0 && won <= kMaxGifts ? won : 0;
}

// Each further gift won raises the highest visible index by one.
bool CustomizationButton::GiftVisible(int giftsWon, int giftIndex) { return giftsWon + kGiftIndexOffset >= giftIndex; }

// ---- looks ----------------------------------------------------------------------------------------

void CustomizationButton::InitializeButton(const CustomizationItem& item, int index, CustomizationType type,
                                           ShowroomCarEntity* car) {
    // The car, index and type have to be in place before CheckIfSelected below, which compares the
    // car's selected part of this type with this index.
    currentCarEntity = car;
    itemIndex = index;
    itemType = type;
    itemCost = item.cost;
    if (eng::Image* icon = iconPlacement.get()) icon->SetSprite(item.icon);
    if (eng::Text* t = costText.get()) t->SetText(EconomyManager::FormatString(item.cost));
    SetObjectActive(selectedText, false);
    if (Owned(type, index)) {
        SetObjectActive(buyContainer, false);
        SetObjectActive(rewardedContainer, false);
        purchased = true;
        CheckIfSelected();
        return;
    }
    purchased = false;
    Paint(frameImage, RewardedColor);
    bool video = false;
    // The video replaces the price only while one is available. With a cost of 500 and 300 in
    // hand, a ready video is offered, but without one the price stays. Exactly 500 in hand shows
    // the price, unless forcedReward is set.
    if (VideoAvailable()) video = Money() < itemCost || forcedReward;
    SetObjectActive(buyContainer, !video);
    SetObjectActive(rewardedContainer, video);
    if (video)
        if (eng::GameObject* container = rewardedContainer.get())
            if (eng::Transform* badge = container->transform().Find("VideoIcon"))
                badge->gameObject()->SetActive(NetServe::isVideoIconShow);
    // This path never reaches CheckIfSelected, so a check mark left from an earlier state has to
    // be hidden here.
    SetObjectActive(checkImage, false);
}

// A gift takes its index from giftItemIndex and its type from the itemType field, not from an item
// passed in. No owned flag is read: the button counts as purchased, and whether it can be seen
// depends on the number of gifts won.
void CustomizationButton::InitializeGiftButton() {
    itemIndex = giftItemIndex;
    CustomizationController* controller = FromHub(&GameManager::customizationController);
    CustomizationUIController* panel = controller ? controller->customizationUiController.get() : nullptr;
    if (panel) currentCarEntity = panel->carEntity;
    purchased = true;
    SetObjectActive(buyContainer, false);
    SetObjectActive(rewardedContainer, false);
    SetObjectActive(selectedText, false);
    CheckIfSelected();
    gameObject()->SetActive(GiftVisible(GiftsWon(), giftItemIndex));
}

void CustomizationButton::CheckIfSelected() {
    ShowroomCarEntity* car = Car();
    int selected = -1;  // no part
    if (car) {
        switch (itemType) {
            case CustomizationType::Rim: selected = car->selectedRimIndex; break;
            case CustomizationType::Spoiler: selected = car->selectedSpoilerIndex; break;
            case CustomizationType::Window: selected = car->selectedWindowIndex; break;
        }
    }
    // `car` is tested as well, so without a car the -1 above can never count as a match.
    const bool on = car && selected == itemIndex;
    if (eng::Text* t = selectedText.get()) t->SetText(on ? "SELECTED" : "CHOOSE");
    Paint(frameImage, on ? selectedColor : defaultColor);
    SetObjectActive(checkImage, on);
    // The initialisers hide this text first, so the word appears only on parts that are owned or
    // gifts.
    SetObjectActive(selectedText, true);
}

// ---- the press ----------------------------------------------------------------------------------

void CustomizationButton::OnItemButtonClicked() {
    eng::Haptics::Light();
    ShowroomCarEntity* car = Car();
    // The state set by the last initialisation decides here; the store is not read again.
    if (purchased) {
        if (car) car->CustomizeItem(itemType, itemIndex);
    } else if (!VideoAvailable()) {
        // Money is compared before it is taken: a purchase never leaves it negative.
        if (Money() >= itemCost) {
            Buy();
        } else if (UIManager* ui = FromHub(&GameManager::uiManager)) {
            ui->ShowTips(kNotEnoughMoney);
        }
    } else if (forcedReward || Money() < itemCost) {
        PlayVideo();
    } else {
        Buy();
    }
    RecordCustomizationApplied();
    // Follows each outcome of the press. A reward that arrives later brings its own refresh
    // through SaveOnPurchase.
    RefreshPanel();
}

// Subtracts the cost without checking the balance, so callers must compare the two first.
void CustomizationButton::Buy() {
    if (EconomyManager* economy = FromHub(&GameManager::economyManager)) {
        economy->SetGlobalMoney(economy->GlobalMoney() - itemCost);
        economy->UpdateMoney();
    }
    OnCustomizationUnlocked();
}

void CustomizationButton::PlayVideo() {
    eng::Ref<CustomizationButton> self(this);
    // The reward may come long after the press, so the handler looks the button up through a Ref.
    // No money is taken on this path.
    AD::OpenVideo(kVideoKey, [self] {
        if (CustomizationButton* me = self.get()) me->OnCustomizationUnlocked();
    });
}

// The part goes on the car before the save, because the save ends in a panel refresh that should
// already find the new selection. With no car the part still becomes owned.
void CustomizationButton::OnCustomizationUnlocked() {
    if (ShowroomCarEntity* car = Car()) car->CustomizeItem(itemType, itemIndex);
    SaveOnPurchase();
}

void CustomizationButton::SaveOnPurchase() {
    // The flag is written before the refresh because Owned() reads it back from the store.
    // `purchased` is not touched here; InitializeButton sets it from that flag.
    PrefStore::SetInt(OwnedKey(itemType, itemIndex), 1);
    RefreshPanel();
}

void CustomizationButton::RefreshPanel() {
    CustomizationController* controller = FromHub(&GameManager::customizationController);
    if (CustomizationUIController* panel = controller ? controller->customizationUiController.get() : nullptr)
        panel->RefreshButtons();
    // The sale price under the panel follows the part at once.
    if (UIManager* ui = FromHub(&GameManager::uiManager)) ui->SetSellText();
}

void CustomizationButton::RecordCustomizationApplied() { RecordTypeEvent("_changed"); }

void CustomizationButton::RecordTypeEvent(std::string_view suffix) {
    ShowroomCarEntity* car = Car();
    // The name has three parts joined by colons: type plus suffix, level tag, car index. A car
    // with indexInList 2 ends it in ":2"; without a car it ends in the bare colon.
    const std::string name = std::string(CustomizationTypeName(itemType)) + std::string(suffix) + ":" +
                             LevelTag() + ":" +
                             (car ? std::to_string(car->indexInList) : std::string());
    eng::MediationSdk::Get().DesignEvent(name, 0.0f);
}

// The button's own car comes first and the controller's assigned car is the fallback. The result
// is null when neither exists, so callers test it.
ShowroomCarEntity* CustomizationButton::Car() const {
    if (ShowroomCarEntity* car = currentCarEntity.get()) return car;
    CustomizationController* controller = FromHub(&GameManager::customizationController);
    return controller ? controller->assignedShowroomCar.get() : nullptr;
}

// ---- fields -------------------------------------------------------------------------------------

void CustomizationButton::VisitFields(eng::FieldVisitor& v) {
    // itemIndex, itemCost, purchased and currentCarEntity are left out because the initialisers
    // fill them at run time.
    eng::Field(v, "button", button);
    eng::Field(v, "buyContainer", buyContainer);
    eng::Field(v, "rewardedContainer", rewardedContainer);
    eng::Field(v, "costText", costText);
    eng::Field(v, "iconPlacement", iconPlacement);
    eng::Field(v, "selectedText", selectedText);
    eng::Field(v, "itemType", itemType);
    eng::Field(v, "frameImage", frameImage);
    eng::Field(v, "checkImage", checkImage);
    eng::Field(v, "defaultColor", defaultColor);
    eng::Field(v, "selectedColor", selectedColor);
    eng::Field(v, "RewardedColor", RewardedColor);
    eng::Field(v, "forcedReward", forcedReward);
    eng::Field(v, "isGiftObject", isGiftObject);
    eng::Field(v, "giftItemIndex", giftItemIndex);
}

void CustomizationButton::CheckRules(eng::RuleChecker& r) const {
    // A type outside 0 to 2 would match no case in CheckIfSelected, and the selection would stay
    // at -1.
    const int type = static_cast<int>(itemType);
    r.Require(type >= 0 && type <= 2, "itemType", "must be 0 (rim), 1 (spoiler) or 2 (window)");
}

void CustomizationButton::Declare(eng::ComponentType<CustomizationButton>& t) {
    t.Op("OnItemButtonClicked", &CustomizationButton::OnItemButtonClicked);
}
