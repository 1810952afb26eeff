/*
 * Shows, hides and fades the game's canvases and answers the buttons of the start screen, the exit
 * panel and the tip banner. Start puts the scene into its first state, attaches the button
 * handlers, then applies what depends on region, remote config and level; from there on, button
 * presses and operations called by name drive the changes. Managers are looked up through the
 * ui_access helpers, which give null when one is absent, so that step is skipped. Fades and direct
 * alpha writes share the same canvas groups, so on the tutorial hand and the upgrade canvas a
 * running fade is killed before a new state is set.
 */
#include "ui/ui_manager.h"

#include "bonus/box_opening_manager.h"
#include "channel/ad.h"
#include "channel/collector_panel.h"
#include "channel/glove_unlock_panel.h"
#include "channel/net_serve.h"
#include "core/dvr.h"
#include "core/economy_manager.h"
#include "core/sound_manager.h"
#include "customization/upgrade_controller.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "level_end/vehicle_id_card.h"
#include "level_end/wheel_fortune_script.h"
#include "platform/store.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/mediation_sdk.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "runner/candy_burst.h"
#include "runner/level.h"
#include "showroom/char_movement.h"
#include "showroom/show_room_item.h"
#include "showroom/unlockable_item.h"
#include "core/pref_store.h"
#include "ui/ui_access.h"

using namespace ui_access;

namespace ui_access {

// Goes hub, player, level end; a missing link anywhere gives null, so callers must test the
// result.
LevelEndController* LevelEnd() {
    PlayerController* player = Player();
    return player ? player->levelEndController.get() : nullptr;
}

Car* EnabledCar() {
    // The hub's car is used in two cases: there is no level end, or there is one whose enabledCar
    // is still empty. The result can be null as well.
    if (LevelEndController* end = LevelEnd())
        if (Car* car = end->enabledCar.get()) return car;
    return FromHub(&GameManager::enabledGarageCar);
}

Level* CurrentLevel() {
    LevelManager* levels = Levels();
    return levels ? levels->currentLevelReference.get() : nullptr;
}

}  // namespace ui_access

namespace {

// Time for one direction of the sway, so there and back takes two seconds.
constexpr float kHandSwaySeconds = 1.0f;
constexpr float kHandFadeSeconds = 1.0f;
constexpr float kTipSlideSeconds = 1.0f;

// Runs `fn` on every click of the button (each handler gives its own
// haptic pulse, some only after their first steps).
void Wire(const eng::Ref<eng::Button>& button, std::function<void()> fn) {
    // An empty button reference is skipped, so a scene without that button still starts.
    if (eng::Button* b = button.get()) b->AddListener(std::move(fn));
}

// Asked anew on each call instead of being stored, so EnableUpgradeButtons and
// PrivacyButtonClicked go by the SDK's answer at that moment, not the one Start got.
bool GdprRegion() { return eng::MediationSdk::Get().IsGdprRegion(); }

}  // namespace

void UIManager::Start() {
    // The hiding comes first, so no later step of Start works on a screen that still shows
    // level-end, showroom or race elements. Empty references are skipped by SetObjectActive.
    SetObjectActive(raceCanvas, false);
    SetObjectActive(multiplySuccessText, false);
    SetObjectActive(garageValueSlider, false);
    // The settings panel started with the scene (it loads the sound and
    // vibration settings); it stays hidden until opened.
    SetObjectActive(settingsCanvas, false);
    SetObjectActive(tutorialArrow, false);
    SetObjectActive(tutorialAnimatedArrow1, false);
    SetObjectActive(tutorialAnimatedArrow2, false);
    SetObjectActive(tutorialAnimatedArrow3, false);
    SetObjectActive(spinWheelUI, false);
    SetObjectActive(joystickCanvas, false);
    SetObjectActive(greatJobText, false);
    SetObjectActive(skipAnimationButton, false);
    SetObjectActive(sellScreenNextLevelButton, false);
    SetObjectActive(viewCarButton, false);
    // Hidden through its alpha alone; the object itself stays active.
    SetAlpha(freeLookCanvas.get(), 0);
    // Runs before the handlers are attached, so no button press can have altered a layout before
    // the authored scales are read.
    CaptureAuthoredScales();

    // The three sell buttons share one handler, so a sale takes the same path whichever of them is
    // pressed.
    for (const auto* sell : {&sellButton, &sellButtonAlternative, &sellButtonKeepAnywayCanvasAlternative})
        Wire(*sell, [this] { SellButtonClicked(); });
    Wire(keepButton, [this] { KeepButtonCliked(); });
    Wire(keepAnywayButton, [this] { KeepAnywayRewardClicked(); });
    Wire(walkAroundButton, [this] { WalkAroundButtonClicked(); });
    // false means the level end is left directly; true is for leaving through the showroom's exit.
    Wire(nextLevelButton, [this] { NextButtonClicked(false); });
    Wire(sellScreenNextLevelButton, [this] { NextButtonClicked(false); });
    Wire(viewCarButton, [this] { ViewCarButtonClicked(); });
    Wire(showroomButton, [this] { ShowroomButtonClicked(); });
    Wire(closeCustomizationButton, [this] { CloseCustomizationButtonClicked(); });
    Wire(sellShowroomCarButton, [this] { SellInteractedCar(); });

    // The hand's position is not reset here, so this first sway starts from the x authored in the
    // scene, while EnableTutorialItem starts it from -25.
    if (eng::RectTransform* hand = tutorialHand.get()) SwayHand(*hand);
    SetObjectActive(customizationCanvas, false);
    ActivateMoneyCanvas(true);
    Wire(skipAnimationButton, [this] { SkipAnimationClicked(); });
    EnableAndSetLevelText();

    // The reference is kept for BurstMoney. When the scene has no burst it stays empty, and
    // collecting money gives only the sound and the haptic pulse.
    if (CandyBurst* burst = world().FindObjectOfType<CandyBurst>(true)) {
        candyBurstObject = burst;
        burst->gameObject()->SetActive(false);
    }
    if (VehicleIDCard* card = vehicleCard.get()) card->DisableCard();

    Wire(spinRewardButton, [this] { OnSpinRewardClicked(); });
    Wire(spinNoThanksButton, [this] { NoThanksSellButtonClicked(); });
    Wire(settingsButton, [this] { SettingsButtonClicked(); });
    Wire(privacyButton, [this] { PrivacyButtonClicked(); });
    CheckGDPRSettings();

    // Tested once, here: if remote config is not ready at this moment, both keep buttons hold on
    // to their authored labels.
    if (eng::MediationSdk::Get().RemoteConfigInitialised()) {
        if (eng::Text* t = keepButtonText.get()) t->SetText("放入车库");
        if (eng::Text* t = keepAnywayButtonText.get()) t->SetText("放入车库");
    }
    // Must follow ActivateMoneyCanvas(true) above, which would otherwise show the money again. The
    // counter also reads 0 when the hub or its level manager is absent, so the reduced screen
    // appears then too.
    if (LoopingCounter() == 0) HideUIInFirstLevel();

    Wire(raceButton, [this] { OnRaceButtonClicked(); });
    // The cover goes only after the canvases, handlers and texts above are set, so the player
    // doesn't see them change.
    SetObjectActive(loadingPanel, false);
    Wire(ExitButton, [this] { ExitGame(); });
    Wire(Exit_CloseButton, [this] { CloseExitPanel(); });
    if (SoundManager* sound = FromHub(&GameManager::soundManager)) sound->Play_BgMusic2();
    Wire(MoneyDoubledButton, [this] { MoneyDoubledButtonClicked(); });
}

void UIManager::Update() {
    // Runs for every press anywhere on the screen, not just on the hand; DisableTutorialItem
    // itself ignores presses once the hint is invisible.
    if (eng::Input::GetMouseButtonDown(0)) DisableTutorialItem();
    // Adds up frame times only while a visit is running; the sum stays in showroomTimer when the
    // flag is cleared, until something resets it.
    if (showroomTimeStarted) showroomTimer += eng::time().deltaTime;
}

void UIManager::OnApplicationQuit() {
    // Reports a visit that quitting cuts short. The comparison is strict: a timer of 0.5 s sends
    // nothing, 0.6 s is sent.
    if (showroomTimer > kShowroomSessionMin) StopTimeAndAnalytics();
}

// ---- black canvas -------------------------------------------------------------------------

void UIManager::BlackIn(std::function<void()> then) {
    // Without a black canvas the follow-up runs at once, so the view switch still happens, only
    // without the fade. Callers must therefore be ready for `then` to run before BlackIn returns.
    eng::CanvasGroup* black = blackOutCanvas.get();
    if (!black) {
        // Calling an empty std::function throws, and BlackIn's default argument is an empty one.
        if (then) then();
        return;
    }
    // With a canvas, `then` waits for the end of the 0.2 s fade, so cameras and canvases change
    // behind full black.
    auto tween = eng::UITween::Fade(*black, 1, kBlackOutFade);
    if (then) tween.OnComplete(std::move(then));
}

void UIManager::BlackOut() {
    // Changes the alpha only; whether the black canvas catches touches is left as it was.
    // FadeOutBlackCanvas is the variant that also releases them.
    if (eng::CanvasGroup* black = blackOutCanvas.get()) eng::UITween::Fade(*black, 0, kBlackOutFade);
}

void UIManager::FadeOutBlackCanvas() {
    BlackOut();
    // Takes effect at once, not at the end of the fade, so the black stops catching touches while
    // it is still partly visible.
    SetInteractive(blackOutCanvas.get(), false);
}

// ---- start screen ----------------------------------------------------------------------------

void UIManager::SwayHand(eng::RectTransform& hand) {
    // Both Start and EnableTutorialItem can start a sway on the same hand; without the kill, two
    // endless tweens would pull at one position.
    eng::Tween::Kill(&hand);
    // The tween starts from the hand's present x and, with -1 loops in Yoyo mode, goes back and
    // forth without end. From -25 to 70 that is 95 units each way.
    eng::UITween::AnchorPosX(hand, kHandSwayTo, kHandSwaySeconds)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetEase(eng::Ease::InOutQuad);
}

void UIManager::ActivateMoneyCanvas(bool isActive) {
    // The money text is refreshed even when the canvases are being hidden, so it is up to date
    // when they next appear. The net-worth text is not written here; CollectMoneyFromChests sets
    // that one.
    if (EconomyManager* economy = FromHub(&GameManager::economyManager))
        if (eng::Text* t = moneyText.get()) t->SetText(economy->GetFormattedMoney());
    const float alpha = isActive ? 1.0f : 0.0f;
    SetAlpha(moneyCanvas.get(), alpha);
    SetAlpha(networthCanvas.get(), alpha);
}

void UIManager::EnableAndSetLevelText() {
    if (eng::Text* t = levelText.get()) {
        // The counter starts at 0 and players count from 1: counter 0 reads "关卡 1", counter 4
        // reads "关卡 5".
        t->SetText("关卡 " + std::to_string(LoopingCounter() + 1));
        // DisableLevelText switches the text object off, so a new text alone would not bring it
        // back.
        t->gameObject()->SetActive(true);
    }
    SetObjectActive(levelTextBG, true);
}

void UIManager::DisableLevelText() {
    SetObjectActive(levelText, false);
    SetObjectActive(levelTextBG, false);
}

void UIManager::EnableTutorialItem() {
    if (eng::RectTransform* hand = tutorialHand.get()) {
        // The sway runs between its starting x and 70, so a hand stopped halfway, say at 30, would
        // sway only from 30 to 70. The authored y is kept.
        hand->SetAnchoredPosition({kHandSwayFrom, hand->anchoredPosition().y});
        SwayHand(*hand);
    }
    if (eng::CanvasGroup* g = tutorialHandCanvasGroup.get()) {
        // A press may have started the one-second fade in DisableTutorialItem; left running, it
        // would take the alpha from 1 back down to 0.
        eng::Tween::Kill(g);
        g->SetAlpha(1);
    }
    EnableAndSetLevelText();
}

void UIManager::DisableTutorialItem() {
    // Called on every press, so an already invisible hint must not start another fade. A press
    // during the fade restarts it from the present alpha: at 0.4, the remaining 0.4 takes a full
    // second again.
    if (eng::CanvasGroup* g = tutorialHandCanvasGroup.get(); g && g->alpha() > 0) {
        eng::Tween::Kill(g);
        eng::UITween::Fade(*g, 0, kHandFadeSeconds).SetEase(eng::Ease::OutCubic);
    }
}

void UIManager::FadeOutUpgradeButtons() {
    SetObjectActive(MoneyDoubledButton, false);
    SetObjectActive(showroomButton, false);
    SetObjectActive(settingsButton, false);
    if (eng::CanvasGroup* g = upgradeCanvas.get()) {
        // The level's fade-in may still run; it must not bring the buttons back.
        eng::Tween::Kill(g);
        eng::UITween::Fade(*g, 0, kPanelFade);
        // Set at once, so the upgrade buttons can't be pressed during the half second in which
        // they are still visible.
        g->SetInteractable(false);
    }
    SetObjectActive(gloveSkinButton, false);
}

void UIManager::EnableUpgradeButtons() {
    if (GloveUnlockPanel* panel = gloveUnlockPanel.get()) panel->ShowPanel();
    SetObjectActive(MoneyDoubledButton, true);
    SetObjectActive(settingsButton, true);
    // Follows the region instead of plain true, since bringing back all start-screen buttons would
    // otherwise show the privacy button where it doesn't belong.
    SetObjectActive(privacyButton, GdprRegion());
    SetObjectActive(showroomButton, true);
    if (eng::CanvasGroup* g = upgradeCanvas.get()) {
        // FadeOutUpgradeButtons may still be fading this group; without the kill its tween would
        // carry the alpha back to 0 after the next line has shown it.
        eng::Tween::Kill(g);
        SetShown(g, true);
    }
    SetObjectActive(gloveSkinButton, true);
}

void UIManager::DisableUpgradeCanvas() {
    // Also ends the level's fade-in of the buttons, which would show them again.
    if (eng::CanvasGroup* g = upgradeCanvas.get()) eng::Tween::Kill(g);
    // Unlike FadeOutUpgradeButtons, this hides the group in one step and also stops it catching
    // touches.
    SetShown(upgradeCanvas.get(), false);
}

void UIManager::HideUIInFirstLevel() {
    // The two money canvases are hidden by alpha and come back through ActivateMoneyCanvas or
    // CollectMoneyFromChests; the buttons below are switched off as objects and come back through
    // EnableUpgradeButtons.
    SetAlpha(moneyCanvas.get(), 0);
    SetAlpha(networthCanvas.get(), 0);
    SetObjectActive(MoneyDoubledButton, false);
    SetObjectActive(showroomButton, false);
    SetObjectActive(settingsButton, false);
    DisableUpgradeCanvas();
    SetObjectActive(gloveSkinButton, false);
}

void UIManager::SettingsButtonClicked() {
    // The counterpart of AD::ShowHutui in CloseExitPanel, which is not called while the settings
    // panel is open.
    AD::CloseHutui();
    RecordRegularAnalytics("SettingsButtonClicked");
    eng::Haptics::Light();
    SetObjectActive(settingsCanvas, true);
}

void UIManager::PrivacyButtonClicked() {
    eng::Haptics::Light();
    RecordRegularAnalytics("PrivacyButtonClicked");
    // The region is tested again at the press: outside a GDPR region the pulse and the event still
    // happen, but no settings open.
    if (GdprRegion()) eng::MediationSdk::Get().OpenPrivacySettings();
}

void UIManager::CheckGDPRSettings() {
    // Only ever hides the button; showing it again is left to EnableUpgradeButtons, which applies
    // the same region test.
    if (!GdprRegion()) SetObjectActive(privacyButton, false);
}

void UIManager::MoneyDoubledButtonClicked() {
    eng::Haptics::Light();
    // The reward callback may come long after this click, so it holds an engine reference and
    // tests it instead of relying on a bare `this`.
    eng::Ref<UIManager> self(this);
    AD::OpenVideo("sign_mfzs", [self] {
        if (!self) return;
        // The worth is doubled before StartGame, so the run begins with the doubled value. Each
        // manager is looked up when the reward arrives, not at the click.
        if (UpgradeController* upgrades = FromHub(&GameManager::upgradeController)) upgrades->UpdateDoubleWorthPlayer();
        if (PlayerController* player = Player()) player->StartGame();
    });
}

void UIManager::DisableAllPanels() {
    DisableWalkAroundCanvas();
    DisableSellAndKeepCanvas();
}

// ---- money ---------------------------------------------------------------------------------

void UIManager::BurstMoney() {
    // Sound, pulse and burst don't depend on each other: a missing sound manager or burst leaves
    // out just its own part.
    if (SoundManager* sound = FromHub(&GameManager::soundManager)) sound->Play_MoneyCollect();
    eng::Haptics::Light();
    if (CandyBurst* burst = candyBurstObject.get()) burst->Play();
}

void UIManager::CollectMoneyFromChests(float collectedWorth) {
    eng::StoreTransaction decision;
    eng::Haptics::Light();
    EconomyManager* economy = FromHub(&GameManager::economyManager);
    // Credited before the net worth is read below, so the text is formatted from the state after
    // this payment.
    if (economy) economy->EarnMoney(collectedWorth);
    // The canvas may be at alpha 0, as after HideUIInFirstLevel, and the player should see the
    // money arrive.
    SetAlpha(moneyCanvas.get(), 1);
    if (economy)
        if (eng::Text* t = networthText.get()) t->SetText(EconomyManager::FormatString(economy->NetWorth()));
    SetAlpha(networthCanvas.get(), 1);
    BurstMoney();
    RecordCarAnalytics("CollectMoneyFromChest");
}

// ---- exit panel, tips, small operations ----------------------------------------------------------

void UIManager::ShowExitPanel() {
    AD::OpenPlaque("exit_game");
    SetObjectActive(ExitPanel, true);
}

void UIManager::CloseExitPanel() {
    // The start screen is recognised by its settings button, which FadeOutUpgradeButtons switches
    // off when a run starts. ObjectActive is false for an empty reference, so an unset panel
    // counts as closed, while an unset settings button means this is not the start screen.
    const bool onStartScreen =
        ObjectActive(settingsButton) && !ObjectActive(settingsCanvas) && !ObjectActive(GloveSelectionPanel);
    if (onStartScreen) AD::ShowHutui();
    SetObjectActive(ExitPanel, false);
}

void UIManager::ExitGame() { world().RequestQuit(); }

void UIManager::OpenGloveSelectionPanel_Ad() {
    AD::CloseHutui();
    // Only the plaque depends on the channel flag; the CloseHutui call above happens on all of
    // them.
    if (!NetServe::isOppoChanel) AD::OpenPlaque("level_win");
}

void UIManager::ShowTips(const std::string& text) {
    eng::GameObject* tips = UiTips.get();
    // Without a banner the tip is dropped silently.
    if (!tips) return;
    eng::Tween::Pause(tips);
    eng::Tween::Kill(tips);
    // Back to y -93, with x and z at 0, so a repeated tip slides the whole way and not from where
    // the last one stopped.
    tips->transform().SetLocalPosition({0, kTipStartY, 0});
    // The label is changed while a hidden banner is still inactive, so the previous tip's text
    // doesn't flash up.
    if (eng::Text* label = tips->GetComponentInChildren<eng::Text>(true)) label->SetText(text);
    tips->SetActive(true);
    // The slide ends a second later, when the banner may no longer exist; the reference lets the
    // callback check for that.
    eng::Ref<eng::GameObject> banner(tips);
    // The slide is also the display time: the banner rises from -93 to 0 in one second and is
    // hidden on arrival.
    eng::Tween::LocalMoveY(tips->transform(), 0, kTipSlideSeconds).OnComplete([banner] {
        if (eng::GameObject* b = banner.get()) b->SetActive(false);
    });
}

void UIManager::LoadLevel() {
    if (GameManager* hub = Hub()) hub->LoadNextLevel();
    // Comes after the hub's call, so the number shown is taken from the counter as LoadNextLevel
    // leaves it.
    EnableAndSetLevelText();
}

void UIManager::ChangeCarText() {
    eng::Text* t = carText.get();
    if (!t) return;
    // With no models even the fallback index 0 would read past the end, so the authored text
    // stays.
    if (modelList.empty()) return;
    // A saved index outside the list (a damaged or older save) reads as
    // the first model.
    int index = PrefStore::GetInt("ModelIndex");
    // With three models, 0 to 2 are valid, and both -1 and 3 become 0. The size is cast to int
    // because comparing a negative index with an unsigned size would turn it into a huge number.
    if (index < 0 || index >= static_cast<int>(modelList.size())) index = 0;
    t->SetText("You got a " + modelList[static_cast<size_t>(index)]);
}

void UIManager::DisableLoadingPanel() { SetObjectActive(loadingPanel, false); }

// ---- fields and operations ---------------------------------------------------------------------

void UIManager::VisitFields(eng::FieldVisitor& v) {
    // Each field goes to the visitor under a string equal to its member name, odd spellings such
    // as sellButtonAvlternativeText included, so renaming a member must not change the string by
    // accident. Values made while playing, such as candyBurstObject, showroomTimer or
    // multiplierGained, are left out on purpose: Start or later operations set them.
    eng::Field(v, "modelList", modelList);
    eng::Field(v, "carText", carText);
    eng::Field(v, "tutorialHandCanvasGroup", tutorialHandCanvasGroup);
    eng::Field(v, "tutorialHand", tutorialHand);
    eng::Field(v, "levelText", levelText);
    eng::Field(v, "levelTextBG", levelTextBG);
    eng::Field(v, "upgradeCanvas", upgradeCanvas);
    eng::Field(v, "blackOutCanvas", blackOutCanvas);
    eng::Field(v, "sellAndKeepCanvas", sellAndKeepCanvas);
    eng::Field(v, "onlySellCanvas", onlySellCanvas);
    eng::Field(v, "keepAnywayCanvas", keepAnywayCanvas);
    eng::Field(v, "sellButton", sellButton);
    eng::Field(v, "sellButtonAlternative", sellButtonAlternative);
    eng::Field(v, "sellButtonKeepAnywayCanvasAlternative", sellButtonKeepAnywayCanvasAlternative);
    eng::Field(v, "sellButtonText", sellButtonText);
    eng::Field(v, "sellButtonAvlternativeText", sellButtonAvlternativeText);
    eng::Field(v, "keepButton", keepButton);
    eng::Field(v, "keepButtonText", keepButtonText);
    eng::Field(v, "keepAnywayButton", keepAnywayButton);
    eng::Field(v, "keepAnywayButtonText", keepAnywayButtonText);
    eng::Field(v, "alreadyHaveText", alreadyHaveText);
    eng::Field(v, "showroomIsFullText", showroomIsFullText);
    eng::Field(v, "showroomButton", showroomButton);
    eng::Field(v, "sellShowroomCarButton", sellShowroomCarButton);
    eng::Field(v, "walkAroundCanvas", walkAroundCanvas);
    eng::Field(v, "walkAroundButton", walkAroundButton);
    eng::Field(v, "nextLevelButton", nextLevelButton);
    eng::Field(v, "moneyCanvas", moneyCanvas);
    eng::Field(v, "moneyText", moneyText);
    eng::Field(v, "networthCanvas", networthCanvas);
    eng::Field(v, "networthText", networthText);
    eng::Field(v, "joystickCanvas", joystickCanvas);
    eng::Field(v, "sellCanvasGroup", sellCanvasGroup);
    eng::Field(v, "sellText", sellText);
    eng::Field(v, "sellScreenNextLevelButton", sellScreenNextLevelButton);
    eng::Field(v, "viewCarButton", viewCarButton);
    eng::Field(v, "customizationCanvas", customizationCanvas);
    eng::Field(v, "customizationCanvasNotAvailablePanel", customizationCanvasNotAvailablePanel);
    eng::Field(v, "closeCustomizationButton", closeCustomizationButton);
    eng::Field(v, "skipAnimationButton", skipAnimationButton);
    eng::Field(v, "greatJobText", greatJobText);
    eng::Field(v, "gloveSkinButton", gloveSkinButton);
    eng::Field(v, "spinWheelUI", spinWheelUI);
    eng::Field(v, "spinRewardButton", spinRewardButton);
    eng::Field(v, "spinNoThanksButton", spinNoThanksButton);
    eng::Field(v, "currentCarValueText", currentCarValueText);
    eng::Field(v, "wheelOfFortuneScript", wheelOfFortuneScript);
    eng::Field(v, "multiplySuccessText", multiplySuccessText);
    eng::Field(v, "boxOpeningManager", boxOpeningManager);
    eng::Field(v, "vehicleCard", vehicleCard);
    eng::Field(v, "tutorialArrow", tutorialArrow);
    eng::Field(v, "tutorialAnimatedArrow1", tutorialAnimatedArrow1);
    eng::Field(v, "tutorialAnimatedArrow2", tutorialAnimatedArrow2);
    eng::Field(v, "tutorialAnimatedArrow3", tutorialAnimatedArrow3);
    eng::Field(v, "freeLookCanvas", freeLookCanvas);
    eng::Field(v, "freeLookHand", freeLookHand);
    eng::Field(v, "settingsCanvas", settingsCanvas);
    eng::Field(v, "settingsButton", settingsButton);
    eng::Field(v, "privacyButton", privacyButton);
    eng::Field(v, "garageValueSlider", garageValueSlider);
    eng::Field(v, "sellShowroomCarAmountText", sellShowroomCarAmountText);
    eng::Field(v, "raceCanvas", raceCanvas);
    eng::Field(v, "raceButton", raceButton);
    eng::Field(v, "loadingPanel", loadingPanel);
    eng::Field(v, "ExitPanel", ExitPanel);
    eng::Field(v, "ExitButton", ExitButton);
    eng::Field(v, "Exit_CloseButton", Exit_CloseButton);
    eng::Field(v, "UiTips", UiTips);
    eng::Field(v, "GloveSelectionPanel", GloveSelectionPanel);
    eng::Field(v, "MoneyDoubledButton", MoneyDoubledButton);
    eng::Field(v, "gloveUnlockPanel", gloveUnlockPanel);
    eng::Field(v, "collectorPanel", collectorPanel);
}

void UIManager::Declare(eng::ComponentType<UIManager>& t) {
    // Ties each operation to a string name, with the method's own parameters, such as the bool of
    // NextButtonClicked or the text of ShowTips. A caller that uses the name gets no compiler
    // check, so a string must stay as it is even when its method is renamed. Inner steps such as
    // ChangeViewToCar or StoreKeptCar are not listed and can be reached only by direct calls.
    t.Op("ActivateMoneyCanvas", &UIManager::ActivateMoneyCanvas)
        .Op("EnableAndSetLevelText", &UIManager::EnableAndSetLevelText)
        .Op("DisableLevelText", &UIManager::DisableLevelText)
        .Op("EnableTutorialItem", &UIManager::EnableTutorialItem)
        .Op("DisableTutorialItem", &UIManager::DisableTutorialItem)
        .Op("FadeOutUpgradeButtons", &UIManager::FadeOutUpgradeButtons)
        .Op("EnableUpgradeButtons", &UIManager::EnableUpgradeButtons)
        .Op("DisableUpgradeCanvas", &UIManager::DisableUpgradeCanvas)
        .Op("DisableAllPanels", &UIManager::DisableAllPanels)
        .Op("SettingsButtonClicked", &UIManager::SettingsButtonClicked)
        .Op("PrivacyButtonClicked", &UIManager::PrivacyButtonClicked)
        .Op("MoneyDoubledButtonClicked", &UIManager::MoneyDoubledButtonClicked)
        .Op("StartBlackOut", &UIManager::StartBlackOut)
        .Op("LateActivateBlackOut", &UIManager::LateActivateBlackOut)
        .Op("ActivateRelatedCanvas", &UIManager::ActivateRelatedCanvas)
        .Op("ActivateCarSellKeepRelatedCanvas", &UIManager::ActivateCarSellKeepRelatedCanvas)
        .Op("ShowNonRaceUI", &UIManager::ShowNonRaceUI)
        .Op("DisableSellAndKeepCanvas", &UIManager::DisableSellAndKeepCanvas)
        .Op("EnableSkipButton", &UIManager::EnableSkipButton)
        .Op("DisableSkipButton", &UIManager::DisableSkipButton)
        .Op("SkipAnimationClicked", &UIManager::SkipAnimationClicked)
        .Op("HideFreelookCanvas", &UIManager::HideFreelookCanvas)
        .Op("KeepButtonCliked", &UIManager::KeepButtonCliked)
        .Op("KeepAnywayRewardClicked", &UIManager::KeepAnywayRewardClicked)
        .Op("LateActivateKeepOperations", &UIManager::LateActivateKeepOperations)
        .Op("SellButtonClicked", &UIManager::SellButtonClicked)
        .Op("LateActivateSpinNoThanksButton", &UIManager::LateActivateSpinNoThanksButton)
        .Op("OnSpinRewardClicked", &UIManager::OnSpinRewardClicked)
        .Op("NoThanksSellButtonClicked", &UIManager::NoThanksSellButtonClicked)
        .Op("LateActivateNextLevelButton", &UIManager::LateActivateNextLevelButton)
        .Op("NextButtonClicked", &UIManager::NextButtonClicked)
        .Op("EnableWalkAroundCanvas", &UIManager::EnableWalkAroundCanvas)
        .Op("DisableWalkAroundCanvas", &UIManager::DisableWalkAroundCanvas)
        .Op("ForcedWalkAround", &UIManager::ForcedWalkAround)
        .Op("WalkAroundButtonClicked", &UIManager::WalkAroundButtonClicked)
        .Op("ShowroomButtonClicked", &UIManager::ShowroomButtonClicked)
        .Op("LeaveShowroomButtonClicked", &UIManager::LeaveShowroomButtonClicked)
        .Op("FadeInBlackCanvasForWalkAround", &UIManager::FadeInBlackCanvasForWalkAround)
        .Op("FadeOutBlackCanvas", &UIManager::FadeOutBlackCanvas)
        .Op("LateActivateTut", &UIManager::LateActivateTut)
        .Op("DisableShowroomTutorialItems", &UIManager::DisableShowroomTutorialItems)
        .Op("StopTimeAndAnalytics", &UIManager::StopTimeAndAnalytics)
        .Op("ViewCarButtonClicked", &UIManager::ViewCarButtonClicked)
        .Op("CloseCustomizationButtonClicked", &UIManager::CloseCustomizationButtonClicked)
        .Op("SellInteractedCar", &UIManager::SellInteractedCar)
        .Op("AfterSellOperations", &UIManager::AfterSellOperations)
        .Op("OnRaceButtonClicked", &UIManager::OnRaceButtonClicked)
        .Op("AfterDragRaceOperations", &UIManager::AfterDragRaceOperations)
        .Op("FadeOnDragRaceNextButtonClicked", &UIManager::FadeOnDragRaceNextButtonClicked)
        .Op("BurstMoney", &UIManager::BurstMoney)
        .Op("CollectMoneyFromChests", &UIManager::CollectMoneyFromChests)
        .Op("ShowExitPanel", &UIManager::ShowExitPanel)
        .Op("CloseExitPanel", &UIManager::CloseExitPanel)
        .Op("ExitGame", &UIManager::ExitGame)
        .Op("OpenGloveSelectionPanel_Ad", &UIManager::OpenGloveSelectionPanel_Ad)
        .Op("ShowTips", &UIManager::ShowTips)
        .Op("LoadLevel", &UIManager::LoadLevel)
        .Op("ChangeCarText", &UIManager::ChangeCarText)
        .Op("ActivateShowroomCanvas", &UIManager::ActivateShowroomCanvas)
        .Op("DisableLoadingPanel", &UIManager::DisableLoadingPanel)
        .Op("RecordRegularAnalytics", &UIManager::RecordRegularAnalytics);
}
