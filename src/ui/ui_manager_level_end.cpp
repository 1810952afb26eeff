// The level end: from the black-out after the reveal's ride to the next
// level. The chest room (three keys), the race offer of a bonus level, the
// decision (keep, keep anyway by video, or sell), the wheel that multiplies a
// sale, the after-keep panel, and moving on.
#include <cmath>

#include "ads_analytics/ad_manager.h"
#include "bonus/box_opening_manager.h"
#include "channel/ad.h"
#include "channel/collector_panel.h"
#include "channel/net_serve.h"
#include "core/dvr.h"
#include "core/economy_manager.h"
#include "platform/store.h"
#include "core/pref_store.h"
#include "core/sound_manager.h"
#include "customization/upgrade_controller.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "level_end/vehicle_id_card.h"
#include "level_end/wheel_fortune_script.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/mediation_sdk.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "runner/avatar_controller.h"
#include "runner/level.h"
#include "runner/level_economy.h"
#include "showroom/char_movement.h"
#include "showroom/showroom_controller.h"
#include "showroom/unlockable_item.h"
#include "ui/ui_access.h"
#include "ui/ui_manager.h"

using namespace ui_access;

namespace {

// Runs the podium's decision as a chain of button handlers, delayed calls and fade callbacks.
// LateActivateBlackOut leads to ActivateRelatedCanvas, which opens either the chest room or the
// podium, and ShowNonRaceUI then picks the panel that fits the roster. A keep or a sale books its
// result inside a StoreTransaction and queues the next step with Invoke, which names its target
// method by string, so a renamed method needs its string renamed too. Steps hand state on through
// unlockablePodium, multiplierGained and the roster's candidate, and fade and video callbacks hold
// a Ref that they test before use.
constexpr float kKeepOperationsDelay = 1.5f;   // the car drives off before the black
constexpr float kNoThanksDelay = 1.5f;         // the wheel's decline waits this long
constexpr float kNextButtonDelay = 1.5f;       // after a sale
constexpr float kNextButtonPop = 0.5f;         // its bounce back to full size
constexpr float kForcedWalkDelay = 1.5f;
constexpr int kChestRoomKeys = 3;              // keys that open the chest room
constexpr const char* kRewardVideo = "rotary_mfzs";

ShowroomController* Showroom() { return FromHub(&GameManager::showroomController); }
EconomyManager* Economy() { return FromHub(&GameManager::economyManager); }

// Without an upgrade controller the factor is 1, so a sale still pays the car's plain worth
// instead of nothing.
float ResellerMultiplier() {
    UpgradeController* upgrades = FromHub(&GameManager::upgradeController);
    return upgrades ? upgrades->currentResellerMultiplier : 1.0f;
}

void SetAvatarCamera(bool on) {
    if (PlayerController* player = Player())
        if (AvatarController* avatar = player->avatarReference.get()) avatar->SetCameraOnOff(on);
}

// A panel fade: the alpha moves over `seconds`; touches follow at once.
void FadePanel(eng::CanvasGroup* group, bool shown, float seconds) {
    if (!group) return;
    // An earlier fade on this group may still be running towards the opposite alpha; it is stopped
    // first so that two tweens do not write the same value.
    eng::Tween::Kill(group);
    eng::UITween::Fade(*group, shown ? 1.0f : 0.0f, seconds);
    SetInteractive(group, shown);
}

// Both coordinates are written, so the caller has to supply the y it wants to keep.
// ActivateRelatedCanvas hands the sell button's y to all the buttons it moves, which puts them on
// one row.
void SetAnchoredX(const eng::Ref<eng::Button>& button, float x, float y) {
    if (eng::Button* b = button.get())
        if (auto* rt = b->GetComponent<eng::RectTransform>()) rt->SetAnchoredPosition({x, y});
}

void SetScale(const eng::Ref<eng::Button>& button, eng::Vector3 scale) {
    if (eng::Button* b = button.get()) b->transform().SetLocalScale(scale);
}

}  // namespace

// ---- opening the level end -----------------------------------------------------------------------

void UIManager::StartBlackOut() { Invoke("LateActivateBlackOut", kBlackOutDelay); }

// Reached by name through Invoke. The canvas is chosen in the fade's callback, so the podium or
// the chest room is set up behind the black and not in view of the player.
void UIManager::LateActivateBlackOut() {
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->ActivateRelatedCanvas();
    });
}

// The flag makes the first call the one that counts, so it has to come before anything scales
// these buttons. Both users, ActivateRelatedCanvas and LateActivateNextLevelButton, call it ahead
// of their own SetLocalScale.
void UIManager::CaptureAuthoredScales() {
    if (scalesCaptured_) return;
    scalesCaptured_ = true;
    if (eng::Button* b = keepButton.get()) keepButtonScale_ = b->transform().localScale();
    if (eng::Button* b = keepAnywayButton.get()) keepAnywayButtonScale_ = b->transform().localScale();
    if (eng::Button* b = sellScreenNextLevelButton.get()) nextButtonScale_ = b->transform().localScale();
}

void UIManager::ActivateRelatedCanvas() {
    ++levelEndOpenCount;
    const bool keepLeft = DVR::KEEP_BUTTON_LEFT();
    const int size = DVR::KEEP_BUTTON_SIZE();
    if (keepLeft) {
        eng::RectTransform* sell = sellButton ? sellButton->GetComponent<eng::RectTransform>() : nullptr;
        // The sell button sets the row's height; without it the row falls back to y 0. The sell
        // buttons go to +kKeepButtonSideX and the keep buttons to the mirrored -kKeepButtonSideX.
        const float y = sell ? sell->anchoredPosition().y : 0.0f;
        SetAnchoredX(sellButton, kKeepButtonSideX, y);
        SetAnchoredX(sellButtonAlternative, kKeepButtonSideX, y);
        // The keep-anyway panel's sell button moves too, or the keep-anyway
        // button would land on it.
        SetAnchoredX(sellButtonKeepAnywayCanvasAlternative, kKeepButtonSideX, y);
        SetAnchoredX(keepButton, -kKeepButtonSideX, y);
        SetAnchoredX(keepAnywayButton, -kKeepButtonSideX, y);
    }
    if (size > 0) {
        // From the authored size, so that a second level end does not grow
        // the buttons again.
        CaptureAuthoredScales();
        // The size setting is a percentage added to the authored scale: 20 gives k = 1.2, so a
        // button authored at 1.0 becomes 1.2, and is 1.2 again at the next level end rather than
        // 1.44. Zero or a negative setting skips the block.
        const float k = 1.0f + static_cast<float>(size) / 100.0f;
        SetScale(keepButton, keepButtonScale_ * k);
        SetScale(keepAnywayButton, keepAnywayButtonScale_ * k);
    }
    // Two saved keys lead to the podium, three or more to the chest room. The branches exclude
    // each other, so the decision panel is not opened by this call when the chest room is.
    if (PrefStore::GetInt("ChestKeyCount") >= kChestRoomKeys) {
        ActivateBoxOpeningCanvas();
    } else {
        ShowFreelookCanvas();
        ActivateCarSellKeepRelatedCanvas();
    }
    if (NetServe::isOppoChanel) AD::OpenPlaque_byLevel("level_fail", CurrentLevelIndex());
}

void UIManager::ActivateBoxOpeningCanvas() {
    BoxOpeningManager* room = boxOpeningManager.get();
    if (!room) {
        // A scene without its chest room: the podium, and the keys stay saved.
        eng::log::Error("UIManager: boxOpeningManager is not set; the podium opens instead of the chest room");
        ShowFreelookCanvas();
        ActivateCarSellKeepRelatedCanvas();
        return;
    }
    const int m = DVR::CAR_VALUE_MULTIPLIER();
    BlackOut();
    LevelEconomy* economy = FromHub(&GameManager::levelEconomy);
    // With no level economy the average is 0 and the chest panel is filled with a value of 0.
    // Otherwise a multiplier of 2 and an average of 500 give the panel 1000.
    const int a = economy ? economy->GetNextLevelEconomyAverageValue() : 0;
    room->PopulatePanel(static_cast<float>(m * a));
    // The count is cleared, not reduced by three, so a fourth key is spent as well. It happens
    // after the panel is filled, and the early return above never reaches it.
    PrefStore::SetInt("ChestKeyCount", 0);
}

void UIManager::ShowFreelookCanvas() {
    if (eng::RectTransform* hand = freeLookHand.get()) {
        // The hand is put back at the start of its sway with its height unchanged, so a hint
        // opened again does not sway from wherever the last one left it.
        hand->SetAnchoredPosition({kHandSwayFrom, hand->anchoredPosition().y});
        SwayHand(*hand);
    }
    if (eng::CanvasGroup* hint = freeLookCanvas.get()) {
        eng::Tween::Kill(hint);
        eng::UITween::Fade(*hint, 1, kPanelFade);
    }
}

void UIManager::HideFreelookCanvas() {
    // This is the hiding that counts as seen. The fade in DisableSellAndKeepCanvas leaves the
    // preference alone because there the hint goes away together with the panel.
    PrefStore::SetInt("FreeLookCanvasShown", 1);
    if (eng::CanvasGroup* hint = freeLookCanvas.get()) {
        eng::Tween::Kill(hint);
        eng::UITween::Fade(*hint, 0, kPanelFade);
    }
}

// Sets the podium scene first and then decides what stands over it. On a bonus level that is the
// race offer, and the keep or sell panel follows once the drag race methods call ShowNonRaceUI
// themselves.
void UIManager::ActivateCarSellKeepRelatedCanvas() {
    if (Car* car = EnabledCar()) car->StartRotate();
    SetAvatarCamera(false);
    if (Level* level = CurrentLevel()) level->EnableSellKeepCamera();
    SetObjectActive(greatJobText, true);
    SetAlpha(moneyCanvas.get(), 1);
    SetAlpha(networthCanvas.get(), 1);
    LevelManager* levels = Levels();
    if (levels && levels->isBonusLevel) {
        BlackOut();
        ActivateRaceCanvas();
    } else {
        // No BlackOut on this branch: the panel methods that ShowNonRaceUI ends in lift the black
        // themselves. The race branch does not pass through them and has to lift it here.
        ShowNonRaceUI();
    }
}

void UIManager::ActivateRaceCanvas() {
    SetObjectActive(raceCanvas, true);
    SetShown(raceCanvas.get(), true);
}

// ---- the decision ----------------------------------------------------------------------------------

bool UIManager::CandidateIsThisReveal() const {
    ShowroomController* showroom = Showroom();
    LevelEndController* end = LevelEnd();
    if (!showroom || showroom->alreadyHaveCar || !EnabledCar()) return false;
    // The model index is compared with the level end's car when that controller exists; without it
    // the test is skipped and the text comparison below decides alone.
    if (end && showroom->newCarModelIndex != end->carIndexInList) return false;
    const std::string head =
        std::to_string(showroom->newCarModelIndex) + ";" + std::to_string(showroom->newCarColorIndex) + ";";
    // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
    // test. Model 12 with colour 3 gives "12;3;", which accepts "12;3;..." but not "12;31;...",
    // because the closing semicolon is part of the prefix.
    return showroom->newCarCandidate.rfind(head, 0) == 0;
}

// The order of the tests matters: ownership and a candidate that does not match are ruled out
// before showroomFull is read, so the full flag counts just for a candidate that is the car on the
// podium.
void UIManager::ShowNonRaceUI() {
    ShowroomController* showroom = Showroom();
    const bool alreadyHave = showroom && showroom->alreadyHaveCar;
    ActivateMoneyCanvas(true);
    if (alreadyHave) RecordCarAnalytics("AlreadyHaveCar");
    if (alreadyHave || !CandidateIsThisReveal()) {
        // An owned model leaves the roster's candidate and its full flag
        // from an earlier reveal: only selling is offered, for the reason
        // that holds now.
        ActivateOnlySellCanvas(false);
    } else if (showroom->showroomFull) {
        ActivateOnlySellCanvas(true);
    } else {
        ActivateSellAndKeepCanvas();
    }
    if (VehicleIDCard* card = vehicleCard.get()) {
        // The card is filled even when the setting keeps it hidden; the setting decides nothing
        // but its visibility.
        card->SetupCard();
        card->gameObject()->SetActive(DVR::ID_CARD_PRESENT());
    }
}

void UIManager::ActivateSellAndKeepCanvas() {
    BlackOut();
    FadePanel(sellAndKeepCanvas.get(), true, kPanelFade);
}

void UIManager::ActivateOnlySellCanvas(bool isFull) {
    ShowroomController* showroom = Showroom();
    // Looked up anew at each opening and remembered for KeepAnywayButtonCliked, which unlocks this
    // very podium. The new result replaces whatever an earlier offer left behind.
    unlockablePodium = showroom ? showroom->GetNextUnlockablePoduim() : nullptr;
    SetObjectActive(showroomIsFullText, isFull);
    SetObjectActive(alreadyHaveText, !isFull);
    BlackOut();
    // Keep-anyway needs both a full showroom and a podium to unlock. A full showroom with no
    // podium left gets the plain sell panel, with the full text chosen above.
    FadePanel(isFull && unlockablePodium ? keepAnywayCanvas.get() : onlySellCanvas.get(), true, kPanelFade);
}

void UIManager::DisableSellAndKeepCanvas() {
    SetObjectActive(greatJobText, false);
    // The drag hint belongs to the podium view; it goes with the decision
    // (without counting as seen) instead of lingering over the next level.
    if (eng::CanvasGroup* hint = freeLookCanvas.get(); hint && hint->alpha() > 0) {
        eng::Tween::Kill(hint);
        eng::UITween::Fade(*hint, 0, kPanelFade);
    }
    // All three panels are faded whichever one was open, so callers need not know which it was.
    // FadePanel skips a missing one and cuts off touches at once, which stops a second decision
    // during the fade.
    for (eng::CanvasGroup* panel : {sellAndKeepCanvas.get(), onlySellCanvas.get(), keepAnywayCanvas.get()})
        FadePanel(panel, false, kPanelFade);
    if (VehicleIDCard* card = vehicleCard.get()) card->DisableCard();
}

// ---- the reveal's skip button --------------------------------------------------------------------

void UIManager::EnableSkipButton() {
    // A counter of 3 still leaves the button hidden; 4 is the first value that shows it.
    if (LoopingCounter() > 3) SetObjectActive(skipAnimationButton, true);
}

void UIManager::DisableSkipButton() { SetObjectActive(skipAnimationButton, false); }

void UIManager::SkipAnimationClicked() {
    eng::Haptics::Light();
    DisableSkipButton();
    if (Car* car = FromHub(&GameManager::enabledGarageCar)) car->SkipAnimation();
    RecordCarAnalytics("SkipAnimationClicked");
}

// ---- keep ---------------------------------------------------------------------------------------------

void UIManager::KeepButtonCliked() {
    // The keep is one saved step: net worth and the roster together.
    eng::StoreTransaction decision;
    AD::OpenPlaque_byLevel("game_fail", CurrentLevelIndex());
    if (SoundManager* sound = FromHub(&GameManager::soundManager)) sound->Play_CarLeave();
    if (EconomyManager* economy = Economy()) economy->KeepCar(TotalWorth());
    // The net worth and the roster entry are written under the one transaction opened above, which
    // lasts until this method returns. The showroom itself is updated later, in KeepOperations.
    StoreKeptCar();
    eng::Haptics::Light();
    if (Level* level = CurrentLevel()) level->ResetCameraToInitialPosition();
    if (Car* car = EnabledCar()) car->RotateToInitial();
    DisableSellAndKeepCanvas();
    RecordCarAnalytics("KeepButtonClicked");
    Invoke("LateActivateKeepOperations", kKeepOperationsDelay);
    EnableShowroomTutorialItems();
}

void UIManager::KeepAnywayRewardClicked() {
    eng::Ref<UIManager> self(this);
    // The keep hangs on the video's callback, so the click alone changes nothing. The manager may
    // be gone by the time the callback runs, hence the Ref.
    AD::OpenVideo(kRewardVideo, [self] {
        if (UIManager* ui = self.get()) ui->KeepAnywayButtonCliked();
    });
}

void UIManager::KeepAnywayButtonCliked() {
    UnlockableItem* podium = unlockablePodium.get();
    if (!podium) {
        // A second reward of the same offer (the button was pressed twice
        // before the video came): the car is already kept.
        eng::log::Warning("KeepAnywayButtonCliked: no podium is waiting to be unlocked");
        return;
    }
    eng::StoreTransaction decision;
    if (SoundManager* sound = FromHub(&GameManager::soundManager)) sound->Play_CarLeave();
    // The podium is unlocked and its showroom item set as the target before StoreKeptCar runs, so
    // the roster already has a place for the car when StoreNewCar is called.
    podium->UnlockObject();
    if (ShowroomController* showroom = Showroom()) showroom->targetShowroomItem = podium->linkedShowroomItem;
    if (EconomyManager* economy = Economy()) economy->KeepCar(TotalWorth());
    StoreKeptCar();
    eng::Haptics::Light();
    if (Car* car = EnabledCar()) car->RotateToInitial();
    DisableSellAndKeepCanvas();
    RecordCarAnalytics("KeepAnywayButtonClicked");
    Invoke("LateActivateKeepOperations", kKeepOperationsDelay);
    // Clearing the podium uses up the offer: a repeated reward finds null at the top and returns
    // before it can add the worth again.
    unlockablePodium = nullptr;
}

void UIManager::StoreKeptCar() {
    // The roster learns of the car with the keep itself, not when the black
    // has faded in: a quit in between must not keep the worth without the car.
    if (ShowroomController* showroom = Showroom())
        if (CandidateIsThisReveal()) showroom->StoreNewCar();
}

void UIManager::LateActivateKeepOperations() {
    eng::Ref<UIManager> self(this);
    BlackIn([self] {
        if (UIManager* ui = self.get()) ui->KeepOperations();
    });
}

void UIManager::KeepOperations() {
    showroomButtonEntrance = false;
    if (ShowroomController* showroom = Showroom()) {
        // The match is tested a second time because a delay and a fade lie between the keep and
        // this step. The candidate therefore has to stay in place after StoreKeptCar, or the car
        // would not reach the showroom.
        if (CandidateIsThisReveal()) showroom->SaveNewCarToShowroom();
        else eng::log::Error("KeepOperations: the roster's candidate is not the car on the podium; nothing saved");
    }
    if (Level* level = CurrentLevel()) level->DisableSellAndKeepCamera();
}

// ---- sell and the wheel ----------------------------------------------------------------------------

void UIManager::SellButtonClicked() {
    AD::OpenPlaque_byLevel("game_win", CurrentLevelIndex());
    eng::Haptics::Light();
    DisableSellAndKeepCanvas();
    EnableSpinWheelUI();
    if (WheelFortuneScript* wheel = wheelOfFortuneScript.get()) wheel->ResetSpinning();
    // This is the plain worth, before the reseller factor and the wheel's multiplier are applied.
    if (eng::Text* t = currentCarValueText.get()) t->SetText(EconomyManager::FormatString(TotalWorth()));
}

void UIManager::EnableSpinWheelUI() {
    SetObjectActive(multiplySuccessText, false);
    SetObjectActive(spinWheelUI, true);
    // The decline button is hidden anew for each sale, since the previous one left it showing, and
    // comes back after kNoThanksDelay.
    SetObjectActive(spinNoThanksButton, false);
    Invoke("LateActivateSpinNoThanksButton", kNoThanksDelay);
}

void UIManager::LateActivateSpinNoThanksButton() { SetObjectActive(spinNoThanksButton, true); }

std::string UIManager::MultiplySuccessText(int draw, int multiplier) {
    static const char* const kPraise[] = {"太好了! ", "惊人的! ", "完美的! "};
    // The index is clamped to the three phrases, so a draw of -1 takes the first and a draw of 5
    // the last instead of reading outside the table.
    const int k = draw < 0 ? 0 : (draw > 2 ? 2 : draw);
    // The multiplier reads as the wheel's sectors and the gates show a factor: "x3".
    return kPraise[k] + ("x" + std::to_string(multiplier));
}

void UIManager::OnSpinRewardClicked() {
    eng::Haptics::Light();
    // The multiplier is read at the click and stored, so the reward after the video pays the
    // sector the wheel showed then, wherever the wheel stands by that time.
    if (WheelFortuneScript* wheel = wheelOfFortuneScript.get()) multiplierGained = wheel->FindIndex();
    eng::Ref<UIManager> self(this);
    AD::OpenVideo(kRewardVideo, [self] {
        if (UIManager* ui = self.get()) ui->SpinRewardCollected();
    });
}

void UIManager::SpinRewardCollected() {
    // The wheel screen is gone once a sale was paid: a second reward of the
    // same spin pays nothing.
    if (spinWheelUI && !ObjectActive(spinWheelUI)) return;
    eng::StoreTransaction decision;
    // Hiding the wheel is what arms the check above, so it comes before the payment.
    // NoThanksSellButtonClicked hides it too, so a video reward that arrives after a decline pays
    // nothing either.
    SetObjectActive(spinWheelUI, false);
    eng::Haptics::Light();
    const float w = TotalWorth();
    const float r = ResellerMultiplier();
    const int g = multiplierGained;
    if (eng::Text* t = multiplySuccessText.get()) {
        t->SetText(MultiplySuccessText(eng::random().Range(0, 3), g));
        t->gameObject()->SetActive(true);
    }
    EconomyManager* economy = Economy();
    // All factors multiply: a worth of 1000, a reseller factor of 1.5 and a gained multiplier of 3
    // pay 4500.
    if (economy) economy->EarnMoney(w * r * static_cast<float>(g));
    SetAlpha(moneyCanvas.get(), 1);
    if (economy)
        if (eng::Text* t = networthText.get()) t->SetText(EconomyManager::FormatString(economy->NetWorth()));
    SetAlpha(networthCanvas.get(), 1);
    RecordCarAnalytics("SellCarSpinRewarded");
    DisableSellAndKeepCanvas();
    BurstMoney();
    Invoke("LateActivateNextLevelButton", kNextButtonDelay);
}

void UIManager::NoThanksSellButtonClicked() {
    eng::StoreTransaction decision;
    AD::OpenPlaque_byLevel("activity_fail", CurrentLevelIndex());
    SetObjectActive(spinWheelUI, false);
    eng::Haptics::Light();
    const float w = TotalWorth();
    EconomyManager* economy = Economy();
    // The same sale without the wheel's factor: a worth of 1000 at a reseller factor of 1.5 pays
    // 1500.
    if (economy) economy->EarnMoney(ResellerMultiplier() * w);
    SetAlpha(moneyCanvas.get(), 1);
    if (economy)
        if (eng::Text* t = networthText.get()) t->SetText(EconomyManager::FormatString(economy->NetWorth()));
    SetAlpha(networthCanvas.get(), 1);
    RecordCarAnalytics("SellCarClicked");
    DisableSellAndKeepCanvas();
    BurstMoney();
    Invoke("LateActivateNextLevelButton", kNextButtonDelay);
}

void UIManager::LateActivateNextLevelButton() {
    eng::Button* next = sellScreenNextLevelButton.get();
    if (!next) return;
    // The authored size, captured once: a pop that starts while an earlier
    // one is still growing ends at full size all the same.
    CaptureAuthoredScales();
    eng::Tween::Kill(next->transform());
    // The scale is set to zero before the button is activated, so it does not flash at full size
    // ahead of the bounce.
    next->transform().SetLocalScale({0, 0, 0});
    next->gameObject()->SetActive(true);
    eng::Tween::Scale(next->transform(), nextButtonScale_, kNextButtonPop).SetEase(eng::Ease::OutBounce);
}

// ---- moving on -------------------------------------------------------------------------------------------

void UIManager::NextButtonClicked(bool ExitRoom) {
    AD::ShowHutui();
    // An exit from the room has its own placement. For the normal path on the isOppoChanel build,
    // "activity_win" is opened by EnableWalkAroundCanvas instead, so it is skipped here.
    if (ExitRoom) AD::OpenPlaque("extra_fail");
    else if (!NetServe::isOppoChanel) AD::OpenPlaque("activity_win");
    SetObjectActive(garageValueSlider, false);
    SetObjectActive(multiplySuccessText, false);
    RecordRegularAnalytics("NextLevelButtonClicked");
    eng::Haptics::Light();
    DisableSellAndKeepCanvas();
    DisableWalkAroundCanvas();
    if (CharMovement* character = FromHub(&GameManager::showroomCharReference)) character->DisableCharMovement();
    // The kept car's close-up stays behind: the next level's camera shows
    // the road.
    if (ShowroomController* showroom = Showroom()) SetObjectActive(showroom->showroomCamera, false);
    GameManager* hub = Hub();
    {
        // The inner block ends the transaction before Backup is called below, so the copy is taken
        // after this step has closed.
        eng::StoreTransaction decision;
        // A level that is already prepared needs nothing but the avatar's camera back; loading
        // here as well would move on one level too many.
        if (hub && hub->newLevelReady) {
            SetAvatarCamera(true);
        } else if (LevelManager* levels = Levels()) {
            levels->LoadNextLevel();
        }
    }
    // Between levels nothing is saved for a while: keep the last good copy.
    if (eng::Store* store = eng::CurrentStore()) store->Backup();
    SetObjectActive(sellScreenNextLevelButton, false);
    SetAlpha(sellCanvasGroup.get(), 0);
    EnableUpgradeButtons();
    EnableTutorialItem();
}

void UIManager::EnableWalkAroundCanvas() {
    // The forced variant replaces the panel altogether: the return skips both the canvas and its
    // ad, and ForcedWalkAround starts the walk after the delay without a click.
    if (DVR::FORCE_SHOWROOM_AFTER_KEEPING()) {
        Invoke("ForcedWalkAround", kForcedWalkDelay);
        return;
    }
    SetShown(walkAroundCanvas.get(), true);
    if (NetServe::isOppoChanel) AD::OpenPlaque("activity_win");
}

void UIManager::DisableWalkAroundCanvas() { SetShown(walkAroundCanvas.get(), false); }

void UIManager::ForcedWalkAround() {
    DisableWalkAroundCanvas();
    FadeOutBlackCanvas();
    if (CharMovement* character = FromHub(&GameManager::showroomCharReference)) character->EnableCharMovement(true);
    RecordRegularAnalytics("ForcedWalkaround_AB");
    // Marks the visit as being timed, until StopTimeAndAnalytics clears the flag and reports the
    // time.
    showroomTimeStarted = true;
    EnableShowroomTutorialItems();
    if (AdManager* ads = FromHub(&GameManager::adManager)) ads->StartWalkingInter();
}

void UIManager::WalkAroundButtonClicked() {
    eng::Haptics::Light();
    DisableWalkAroundCanvas();
    FadeOutBlackCanvas();
    if (CharMovement* character = FromHub(&GameManager::showroomCharReference)) character->EnableCharMovement(true);
    RecordRegularAnalytics("WalkAroundButtonClicked");
    showroomTimeStarted = true;
    EnableShowroomTutorialItems();
    if (AdManager* ads = FromHub(&GameManager::adManager)) ads->StartWalkingInter();
    if (CollectorPanel* panel = collectorPanel.get()) panel->ShowPanel();
}

// ---- design events --------------------------------------------------------------------------------

void UIManager::RecordCarAnalytics(const std::string& initialString) {
    LevelEndController* end = LevelEnd();
    // The name joins event, level tag and car index with colons, as in
    // "KeepButtonClicked:<tag>:7", and the worth travels as the value. An index of -1 stands for a
    // missing level end controller.
    eng::MediationSdk::Get().DesignEvent(
        initialString + ":" + LevelTag() + ":" + std::to_string(end ? end->carIndexInList : -1), TotalWorth());
}

void UIManager::RecordRegularAnalytics(const std::string& initialString) {
    eng::MediationSdk::Get().DesignEvent(initialString + ":" + LevelTag(), 0.0f);
}
