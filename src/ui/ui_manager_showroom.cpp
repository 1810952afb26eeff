// The showroom views: entering the hall from the start screen and leaving
// it, the showroom tutorial arrows, the visit timer, and the close-up view of
// a showroom car with its sale.
#include "ads_analytics/ad_manager.h"
#include "channel/ad.h"
#include "channel/collector_panel.h"
#include "channel/net_serve.h"
#include "core/dvr.h"
#include "core/economy_manager.h"
#include "core/pref_store.h"
#include "customization/customization_controller.h"
#include "platform/store.h"
#include "platform/haptics.h"
#include "platform/mediation_sdk.h"
#include "runner/avatar_controller.h"
#include "runner/level.h"
#include "showroom/char_movement.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "showroom/unlock_car_rv.h"
#include "ui/ui_access.h"
#include "ui/ui_manager.h"

using namespace ui_access;

namespace {

// Moves the player between the runner, the walkable hall and the close-up of one car, with the
// switch itself done in a BlackIn callback so that cameras and panels change behind the black.
// EnableViewCarButton records the item the character stands at in interactedShowroomItem, and the
// close-up, its price text, the sale and its analytics all read that item. A sale is stored at the
// click, while its visible result follows later through AfterSellOperations and
// ChangeViewToCharacter. The preference TutorialCompleted, set by the first close-up, ends the
// arrows.
constexpr float kTutorialArrowsDelay = 0.2f;
constexpr float kAfterSellDelay = 2.0f;

CharMovement* Character() { return FromHub(&GameManager::showroomCharReference); }
ShowroomController* Showroom() { return FromHub(&GameManager::showroomController); }

void SetAvatarCameraObject(bool on) {
    if (PlayerController* player = Player())
        if (AvatarController* avatar = player->avatarReference.get()) avatar->SetCameraOnOff(on);
}

}  // namespace

// ---- entering and leaving from the start screen ------------------------------------------------

void UIManager::ShowroomButtonClicked() {
    AD::CloseHutui();
    if (!NetServe::isOppoChanel) AD::OpenPlaque("game_in");
    if (AdManager* ads = FromHub(&GameManager::adManager)) {
        ads->StartWalkingInter();
        ads->ShowInterAd("Showroom_Button_Inter");
    }
    RecordRegularAnalytics("ShowroomButtonClicked");
    if (ShowroomController* showroom = Showroom()) showroom->SortShowroomCars();
    eng::Haptics::Light();
    // The start screen's buttons go at the click, before the fade, so they cannot be pressed again
    // while the black is coming in. SwitchToShowroomView hides them once more behind the black.
    SetObjectActive(showroomButton, false);
    SetObjectActive(settingsButton, false);
    SetObjectActive(MoneyDoubledButton, false);
    SetInteractive(blackOutCanvas.get(), true);
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->SwitchToShowroomView();
    });
    SetObjectActive(gloveSkinButton, false);
    // Records that the hall was entered from the start screen; KeepOperations sets the same flag
    // to false when the visit follows a kept car.
    showroomButtonEntrance = true;
    showroomTimeStarted = true;
    EnableShowroomTutorialItems();
}

void UIManager::SwitchToShowroomView() {
    if (Level* level = CurrentLevel()) level->DisableSellAndKeepCamera();
    SetAvatarCameraObject(false);
    DisableTutorialItem();
    DisableSellAndKeepCanvas();
    DisableWalkAroundCanvas();
    DisableSellAndKeepCanvas();
    // The argument is true wherever a walk begins and false when the character returns from the
    // close-up in ChangeViewToCharacter.
    if (CharMovement* character = Character()) character->EnableCharMovement(true);
    DisableUpgradeCanvas();
    SetObjectActive(showroomButton, false);
    SetObjectActive(settingsButton, false);
    SetObjectActive(MoneyDoubledButton, false);
    FadeOutBlackCanvas();
    if (CollectorPanel* panel = collectorPanel.get()) panel->ShowPanel();
}

void UIManager::LeaveShowroomButtonClicked() {
    eng::Haptics::Light();
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->SwitchToRunnerView();
    });
}

void UIManager::SwitchToRunnerView() {
    SetAvatarCameraObject(true);
    EnableTutorialItem();
    if (CharMovement* character = Character()) character->DisableCharMovement();
    EnableUpgradeButtons();
    // These three come after EnableUpgradeButtons, so they end up hidden whatever that call does
    // to them.
    SetObjectActive(showroomButton, false);
    SetObjectActive(settingsButton, false);
    SetObjectActive(MoneyDoubledButton, false);
}

void UIManager::FadeInBlackCanvasForWalkAround() {
    SetInteractive(blackOutCanvas.get(), false);
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->EnableShowroomCharacter();
    });
}

void UIManager::EnableShowroomCharacter() {
    if (GameManager* hub = Hub()) hub->EnableShowroomCharacter();
    FadeOutBlackCanvas();
}

// ---- tutorial arrows and the visit timer ----------------------------------------------------------

void UIManager::EnableShowroomTutorialItems() { Invoke("LateActivateTut", kTutorialArrowsDelay); }

// Runs kTutorialArrowsDelay after the request and reads the preference and the roster at that
// moment, so a change made in between is respected.
void UIManager::LateActivateTut() {
    // The arrows lead the walking player to the first car of the hall;
    // without one they would point at nothing.
    if (PrefStore::GetInt("TutorialCompleted") != 0) return;
    GameManager* hub = GameManager::instance.get();
    ShowroomController* showroom = hub ? hub->showroomController.get() : nullptr;
    ShowRoomItem* first = showroom && !showroom->showroomItems.empty() ? showroom->showroomItems.front().get() : nullptr;
    if (!first || first->isEmpty()) return;
    SetObjectActive(tutorialAnimatedArrow1, true);
    SetObjectActive(tutorialAnimatedArrow2, true);
    SetObjectActive(tutorialAnimatedArrow3, true);
}

void UIManager::DisableShowroomTutorialItems() {
    SetObjectActive(tutorialAnimatedArrow1, false);
    SetObjectActive(tutorialAnimatedArrow2, false);
    SetObjectActive(tutorialAnimatedArrow3, false);
    // This fourth arrow belongs to the view button and is switched on by EnableViewCarButton, not
    // by LateActivateTut; it is cleared here so that one call removes the whole tutorial.
    SetObjectActive(tutorialArrow, false);
}

void UIManager::StopTimeAndAnalytics() {
    showroomTimeStarted = false;
    // The elapsed time is sent as the event's value before the reset below, so the next visit
    // counts from zero.
    eng::MediationSdk::Get().DesignEvent("Showroom_Session:" + LevelTag(), showroomTimer);
    showroomTimer = 0;
}

// ---- the close-up view of a showroom car -------------------------------------------------------------

void UIManager::EnableViewCarButton(bool enable, ShowRoomItem* interactedItem) {
    // Has to be set before ViewCarButtonClicked can run, as the close-up methods take no item of
    // their own. A null item clears the selection, and the customization index then becomes -1.
    interactedShowroomItem = interactedItem;
    if (CustomizationController* custom = FromHub(&GameManager::customizationController))
        custom->interactedItemIndexInSaveData = interactedItem ? interactedItem->indexInSaveData : -1;
    SetObjectActive(viewCarButton, enable);
    SetObjectActive(tutorialArrow, enable && PrefStore::GetInt("TutorialCompleted") != 1);
}

void UIManager::ViewCarButtonClicked() {
    AD::OpenPlaque("extra_win");
    // Written at the first close-up: from then on LateActivateTut returns early and
    // EnableViewCarButton leaves its arrow off.
    PrefStore::SetInt("TutorialCompleted", 1);
    if (AdManager* ads = FromHub(&GameManager::adManager)) ads->isInShowroom = false;
    DisableShowroomTutorialItems();
    ShowroomCarRelatedAnalytics("ViewCarButtonClicked");
    eng::Haptics::Light();
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->ChangeViewToCar();
    });
    SetInteractive(blackOutCanvas.get(), false);
    SetObjectActive(viewCarButton, false);
    if (CustomizationController* custom = FromHub(&GameManager::customizationController))
        custom->InitializeCustomizationUI();
}

void UIManager::ChangeViewToCar() {
    if (CharMovement* character = Character()) character->DisableCharMovement();
    ShowRoomItem* item = interactedShowroomItem.get();
    ShowroomController* showroom = Showroom();
    if (item && showroom)
        if (eng::GameObject* camera = showroom->showroomCamera.get()) {
            // The camera is moved before it is switched on, so it does not show its previous place
            // first. An item without a target still gets the camera, at the pose it already had.
            if (eng::GameObject* target = item->cameraTargetPosition.get()) {
                camera->transform().SetPosition(target->transform().position());
                camera->transform().SetRotation(target->transform().rotation());
            }
            camera->SetActive(true);
        }
    if (item) item->RotatePodium();
    SetObjectActive(customizationCanvas, true);
    SetSellText();
    ShowroomCarEntity* car = item ? item->assignedCar.get() : nullptr;
    // The panel is switched both ways each time, so one left on by an isF1Car car disappears when
    // another car is viewed.
    SetObjectActive(customizationCanvasNotAvailablePanel, car && car->isF1Car);
    BlackOut();
}

void UIManager::SetSellText() {
    ShowRoomItem* item = interactedShowroomItem.get();
    ShowroomCarEntity* car = item ? item->assignedCar.get() : nullptr;
    eng::Text* t = sellShowroomCarAmountText.get();
    if (!car || !t) return;
    const float m = static_cast<float>(DVR::CAR_VALUE_MULTIPLIER());
    // The same product that SellInteractedCar pays, so the label and the payout agree: a price of
    // 1200 with a multiplier of 2 reads as 2400. A change to one formula has to be made in the
    // other.
    t->SetText(EconomyManager::GetFormattedString(car->GetCustomizedCarPrice() * m));
}

void UIManager::CloseCustomizationButtonClicked() {
    if (AdManager* ads = FromHub(&GameManager::adManager)) {
        ads->isInShowroom = true;
        // The flag is restored on every close, but the ad waits until the counter reaches 2.
        if (LoopingCounter() > 1) ads->ShowInterAdOnCloseCustomizationButton();
    }
    RecordRegularAnalytics("CloseCustomizationButtonClicked");
    eng::Haptics::Light();
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->ChangeViewToCharacter(false);
    });
    SetObjectActive(customizationCanvas, false);
}

void UIManager::ChangeViewToCharacter(bool afterSell) {
    ShowRoomItem* item = interactedShowroomItem.get();
    if (item) item->RotateToDefault();
    BlackOut();
    if (ShowroomController* showroom = Showroom()) SetObjectActive(showroom->showroomCamera, false);
    if (CharMovement* character = Character()) character->EnableCharMovement(false);
    // A plain close ends here. What follows removes the sold car, which is left until now so that
    // it disappears behind the black.
    if (!afterSell || !item) return;
    ShowroomCarEntity* car = item->assignedCar.get();
    if (car) car->gameObject()->SetActive(false);
    if (item->isSpecialCarArea) {
        // A special area keeps its car object: it is switched on again and active by the time
        // OnSpecialCarSold resets it, while an ordinary place stays empty.
        if (car) car->gameObject()->SetActive(true);
        if (UnlockCarRV* special = item->unlockCarRV.get()) special->OnSpecialCarSold();
    }
}

void UIManager::SellInteractedCar() {
    ShowRoomItem* item = interactedShowroomItem.get();
    const float m = static_cast<float>(DVR::CAR_VALUE_MULTIPLIER());
    ShowroomCarRelatedAnalytics("SellInteractedCar");
    eng::Haptics::Light();
    // Locked until AfterSellOperations runs kAfterSellDelay later, so that a second press cannot
    // sell the same car twice.
    if (eng::Button* sell = sellShowroomCarButton.get()) sell->SetInteractable(false);
    SetObjectActive(customizationCanvas, false);
    if (!item) return;
    item->SetIsEmpty(true);
    eng::StoreTransaction decision;  // the money, the net worth and the roster together
    ShowroomCarEntity* car = item->assignedCar.get();
    // The price is read before the roster entry is deleted below; with no car assigned it is 0 and
    // the sale adds nothing.
    const float p = car ? car->GetCustomizedCarPrice() : 0.0f;
    if (eng::ParticleSystem* confetti = item->blastConfettiParticle.get()) confetti->Play();
    if (EconomyManager* economy = FromHub(&GameManager::economyManager)) economy->SellCar(p * m);
    if (!item->isSpecialCarArea) {
        // An ordinary car leaves the roster by its saved index. A special car is recorded by its
        // own UnlockCarRV instead, so the index is not used for it.
        if (ShowroomController* showroom = Showroom()) showroom->DeleteCarByIndex(item->indexInSaveData);
    } else if (UnlockCarRV* special = item->unlockCarRV.get()) {
        // The fade after the sale shows the car reset; the store learns it
        // now, with the money, or a quit during the fade would leave the
        // special car paid for and still owned.
        special->SaveSpecialCarSold();
    }
    BurstMoney();
    SetObjectActive(viewCarButton, false);
    Invoke("AfterSellOperations", kAfterSellDelay);
}

void UIManager::AfterSellOperations() {
    if (eng::Button* sell = sellShowroomCarButton.get()) sell->SetInteractable(true);
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->ChangeViewToCharacter(true);
    });
    SetObjectActive(customizationCanvas, false);
}

void UIManager::ShowroomCarRelatedAnalytics(const std::string& name) {
    ShowRoomItem* item = interactedShowroomItem.get();
    ShowroomCarEntity* car = item ? item->assignedCar.get() : nullptr;
    const std::string index = car ? std::to_string(car->indexInList) : std::string();
    // Reports the list price, not the customized price the sale pays. Without a car the name ends
    // in an empty index and the value is 0.
    eng::MediationSdk::Get().DesignEvent(name + ":" + LevelTag() + ":" + index, car ? car->carPrice : 0.0f);
}
