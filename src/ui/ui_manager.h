#pragma once
// The owner of every screen canvas of the game and of the view switches:
// the runner's start screen (level text, tutorial hand, upgrade, showroom,
// settings and privacy buttons), the level end (black-out, podium panels,
// keep, keep-anyway, sell and the wheel, the after-keep panel), the drag
// race's view switches, the showroom's walking and close-up views, money
// bursts, the exit panel and the tip banner.
//
// A canvas group is shown when its alpha is 1 and it is interactable and
// catches touches, hidden when its alpha is 0 and it does neither. Most view
// changes fade the full-screen black in over 0.2 s, switch cameras and
// canvases when it completes, and fade it out over 0.2 s. Every button press
// gives a light haptic pulse.
//
// The level-end operations live in ui_manager_level_end.cpp, the showroom
// views in ui_manager_showroom.cpp and the drag race's switches in
// ui_manager_drag_race.cpp.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "platform/vec.h"

class BoxOpeningManager;
class CandyBurst;
class CollectorPanel;
class GloveUnlockPanel;
class ShowRoomItem;
class UnlockableItem;
class VehicleIDCard;
class WheelFortuneScript;

class UIManager : public eng::Component {
public:
    static constexpr float kBlackOutDelay = 0.2f;  // seconds before the black fades in
    static constexpr float kBlackOutFade = 0.2f;   // seconds of each black fade
    static constexpr float kPanelFade = 0.5f;      // seconds of a level-end panel fade
    static constexpr float kHandSwayFrom = -25;    // anchored x where a hand hint starts
    static constexpr float kHandSwayTo = 70;       // and where it sways to
    static constexpr float kKeepButtonSideX = 120; // keep-left layout: |anchored x| of the buttons
    static constexpr float kTipStartY = -93;       // the tip banner's local y before it slides in
    static constexpr float kShowroomSessionMin = 0.5f;  // seconds of a visit worth reporting on quit

    // ---- editor fields, in declaration order ----
    std::vector<std::string> modelList;            // car model names for ChangeCarText
    eng::Ref<eng::Text> carText;                   // "You got a " + model name
    eng::Ref<eng::CanvasGroup> tutorialHandCanvasGroup;  // the start-screen hand hint
    eng::Ref<eng::RectTransform> tutorialHand;     // the hand icon that sways left and right
    eng::Ref<eng::Text> levelText;                 // "关卡 " + level number
    eng::Ref<eng::GameObject> levelTextBG;
    eng::Ref<eng::CanvasGroup> upgradeCanvas;      // the start screen's upgrade buttons
    eng::Ref<eng::CanvasGroup> blackOutCanvas;     // full-screen black
    eng::Ref<eng::CanvasGroup> sellAndKeepCanvas;  // podium panel: sell and keep
    eng::Ref<eng::CanvasGroup> onlySellCanvas;     // podium panel: sell only
    eng::Ref<eng::CanvasGroup> keepAnywayCanvas;   // showroom full: sell, or keep by video
    eng::Ref<eng::Button> sellButton;
    eng::Ref<eng::Button> sellButtonAlternative;
    eng::Ref<eng::Button> sellButtonKeepAnywayCanvasAlternative;
    eng::Ref<eng::Text> sellButtonText;
    eng::Ref<eng::Text> sellButtonAvlternativeText;
    eng::Ref<eng::Button> keepButton;
    eng::Ref<eng::Text> keepButtonText;
    eng::Ref<eng::Button> keepAnywayButton;
    eng::Ref<eng::Text> keepAnywayButtonText;
    eng::Ref<eng::GameObject> alreadyHaveText;     // why keeping is not offered: owned
    eng::Ref<eng::GameObject> showroomIsFullText;  // why keeping is not offered: full
    eng::Ref<eng::Button> showroomButton;          // enter the showroom from the start screen
    eng::Ref<eng::Button> sellShowroomCarButton;   // sell the car of the close-up view
    eng::Ref<eng::CanvasGroup> walkAroundCanvas;   // the after-keep panel
    eng::Ref<eng::Button> walkAroundButton;
    eng::Ref<eng::Button> nextLevelButton;
    eng::Ref<eng::CanvasGroup> moneyCanvas;
    eng::Ref<eng::Text> moneyText;
    eng::Ref<eng::CanvasGroup> networthCanvas;
    eng::Ref<eng::Text> networthText;
    eng::Ref<eng::GameObject> joystickCanvas;      // the showroom's joystick; hidden on start
    eng::Ref<eng::CanvasGroup> sellCanvasGroup;    // hidden when moving on
    eng::Ref<eng::Text> sellText;
    eng::Ref<eng::Button> sellScreenNextLevelButton;  // go on after a sale
    eng::Ref<eng::Button> viewCarButton;           // open the close-up view of a showroom car
    eng::Ref<eng::GameObject> customizationCanvas; // the close-up view's panel
    eng::Ref<eng::GameObject> customizationCanvasNotAvailablePanel;  // covers parts of F1 cars
    eng::Ref<eng::Button> closeCustomizationButton;
    eng::Ref<eng::Button> skipAnimationButton;     // skips the car reveal's ride
    eng::Ref<eng::GameObject> greatJobText;        // praise on the podium
    eng::Ref<CandyBurst> candyBurstObject;         // runtime: the coin burst, found on start
    eng::Ref<eng::GameObject> gloveSkinButton;
    eng::Ref<eng::GameObject> spinWheelUI;         // the wheel screen
    eng::Ref<eng::Button> spinRewardButton;
    eng::Ref<eng::Button> spinNoThanksButton;
    eng::Ref<eng::Text> currentCarValueText;
    eng::Ref<WheelFortuneScript> wheelOfFortuneScript;
    int multiplierGained = 1;                      // the wheel's last multiplier
    eng::Ref<eng::Text> multiplySuccessText;       // praise after a paid spin
    eng::Ref<BoxOpeningManager> boxOpeningManager; // the chest room three keys open
    eng::Ref<ShowRoomItem> interactedShowroomItem; // runtime: the slot the character stands at
    eng::Ref<VehicleIDCard> vehicleCard;
    bool showroomButtonEntrance = false;           // runtime: the showroom was entered by its button
    float showroomTimer = 0;                       // runtime: seconds walked in this visit
    // runtime: the visit timer runs; while set, touches do not start a run.
    bool showroomTimeStarted = false;
    eng::Ref<eng::GameObject> tutorialArrow;       // points at the view-car button
    eng::Ref<eng::GameObject> tutorialAnimatedArrow1;
    eng::Ref<eng::GameObject> tutorialAnimatedArrow2;
    eng::Ref<eng::GameObject> tutorialAnimatedArrow3;
    eng::Ref<eng::CanvasGroup> freeLookCanvas;     // "drag to look around" hint on the podium
    eng::Ref<eng::RectTransform> freeLookHand;
    eng::Ref<eng::GameObject> settingsCanvas;      // the settings panel
    eng::Ref<eng::Button> settingsButton;
    eng::Ref<eng::Button> privacyButton;
    eng::Ref<eng::GameObject> garageValueSlider;   // the garage value bar's object
    eng::Ref<eng::Text> sellShowroomCarAmountText; // sale price of the viewed showroom car
    eng::Ref<eng::CanvasGroup> raceCanvas;         // the race offer of a bonus level
    eng::Ref<eng::Button> raceButton;
    eng::Ref<eng::GameObject> loadingPanel;        // covers the screen until start
    eng::Ref<eng::GameObject> ExitPanel;           // the quit dialog
    eng::Ref<eng::Button> ExitButton;
    eng::Ref<eng::Button> Exit_CloseButton;
    eng::Ref<eng::GameObject> UiTips;              // the tip banner; its label is a child
    eng::Ref<eng::GameObject> GloveSelectionPanel;
    eng::Ref<eng::Button> MoneyDoubledButton;      // start the run with doubled worth
    eng::Ref<GloveUnlockPanel> gloveUnlockPanel;
    eng::Ref<CollectorPanel> collectorPanel;
    eng::Vector3 enabledCarDefaultPosition;        // runtime: the revealed car's pose before a race
    eng::Vector3 enabledCarDefaultRotation;
    eng::Ref<eng::GameObject> enabledCarDefaultParent;  // runtime: where the revealed car stood
    eng::Ref<UnlockableItem> unlockablePodium;     // runtime: the podium a keep-anyway unlocks

    // How often the level-end canvases were opened (once per revealed car).
    int levelEndOpenCount = 0;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    // ---- start screen ----
    // Money text refreshed; money and net-worth canvases shown or hidden.
    void ActivateMoneyCanvas(bool isActive);
    // Level text "关卡 " + (looping counter + 1), with its background.
    void EnableAndSetLevelText();
    void DisableLevelText();
    // The hand hint sways again, fully visible; the level text comes back.
    void EnableTutorialItem();
    // The hand hint fades out (every touch).
    void DisableTutorialItem();
    // The run started: the money-doubled, showroom, settings and glove
    // buttons go, the upgrade canvas fades out over 0.5 s.
    void FadeOutUpgradeButtons();
    // The start-screen buttons and the upgrade canvas come back.
    void EnableUpgradeButtons();
    void DisableUpgradeCanvas();
    // The very first level shows only the road: money, showroom, settings,
    // doubled-worth, glove and upgrade elements are hidden.
    void HideUIInFirstLevel();
    void SettingsButtonClicked();
    void PrivacyButtonClicked();
    // The privacy button exists only in a GDPR-protected region.
    void CheckGDPRSettings();
    // The doubled-worth video; its reward starts the run at twice the worth.
    void MoneyDoubledButtonClicked();
    // Hides the level-end panels before a level loads.
    void DisableAllPanels();

    // ---- level end (ui_manager_level_end.cpp) ----
    // StartBlackOut waits 0.2 s, then LateActivateBlackOut fades the black
    // in over 0.2 s and opens the level-end canvases.
    void StartBlackOut();
    void LateActivateBlackOut();
    // The keep-button layout switches, then the chest room (three keys) or
    // the podium.
    void ActivateRelatedCanvas();
    void ActivateBoxOpeningCanvas();
    void ShowFreelookCanvas();
    // The player dragged the podium view: the hint has done its job.
    void HideFreelookCanvas();
    // The podium: the car's lights, the podium camera, then the decision
    // (or first the race offer of a bonus level).
    void ActivateCarSellKeepRelatedCanvas();
    void ActivateRaceCanvas();
    // The decision panel for the revealed car.
    void ShowNonRaceUI();
    void ActivateSellAndKeepCanvas();
    void ActivateOnlySellCanvas(bool isFull);
    void DisableSellAndKeepCanvas();
    // The reveal's skip button: shown from the fifth level played on
    // (looping counter above 3), hidden when the door starts to close.
    void EnableSkipButton();
    void DisableSkipButton();
    // Light haptic, the button hides, the revealed car skips its ride.
    void SkipAnimationClicked();
    void KeepButtonCliked();
    void KeepAnywayRewardClicked();
    void KeepAnywayButtonCliked();
    void LateActivateKeepOperations();
    void StoreKeptCar();
    void KeepOperations();
    void SellButtonClicked();
    void EnableSpinWheelUI();
    void LateActivateSpinNoThanksButton();
    void OnSpinRewardClicked();
    void SpinRewardCollected();
    void NoThanksSellButtonClicked();
    void LateActivateNextLevelButton();
    // Leaves the level end (ExitRoom: through the showroom's exit).
    void NextButtonClicked(bool ExitRoom);
    // The after-keep panel (walk around or go on).
    void EnableWalkAroundCanvas();
    void DisableWalkAroundCanvas();
    void ForcedWalkAround();
    void WalkAroundButtonClicked();
    // The design event name + ":" + level tag + ":" + revealed car index,
    // valued at the player's worth.
    void RecordCarAnalytics(const std::string& initialString);
    // The design event name + ":" + level tag, valued 0.
    void RecordRegularAnalytics(const std::string& initialString);
    // The praise after a paid spin for a draw of 0, 1 or 2.
    static std::string MultiplySuccessText(int draw, int multiplier);

    // ---- showroom (ui_manager_showroom.cpp) ----
    void ShowroomButtonClicked();
    void SwitchToShowroomView();
    void LeaveShowroomButtonClicked();
    void SwitchToRunnerView();
    void FadeInBlackCanvasForWalkAround();
    void EnableShowroomCharacter();
    // The black fades away and stops catching touches.
    void FadeOutBlackCanvas();
    void EnableShowroomTutorialItems();
    void LateActivateTut();
    void DisableShowroomTutorialItems();
    // Sends the visit time ("Showroom_Session:" + level tag) and resets it.
    void StopTimeAndAnalytics();
    void EnableViewCarButton(bool enable, ShowRoomItem* interactedItem);
    void ViewCarButtonClicked();
    void ChangeViewToCar();
    void SetSellText();
    void CloseCustomizationButtonClicked();
    void ChangeViewToCharacter(bool afterSell);
    void SellInteractedCar();
    void AfterSellOperations();
    void ShowroomCarRelatedAnalytics(const std::string& name);
    void ActivateShowroomCanvas() {}

    // ---- drag race (ui_manager_drag_race.cpp) ----
    void OnRaceButtonClicked();
    void ChangeViewToDragRace();
    void AfterDragRaceOperations();
    void DragAfterFadingOperations();
    void FadeOnDragRaceNextButtonClicked();
    void OnDragRaceEnd();

    // ---- money, exit, tips, small operations ----
    void BurstMoney();
    void CollectMoneyFromChests(float collectedWorth);
    void ShowExitPanel();
    void CloseExitPanel();
    void ExitGame();
    void OpenGloveSelectionPanel_Ad();
    void ShowTips(const std::string& text);
    void LoadLevel();
    void ChangeCarText();
    void DisableLoadingPanel();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<UIManager>& t);

private:
    // Black in (alpha 1 over 0.2 s), then `then`; black out (alpha 0).
    void BlackIn(std::function<void()> then = {});
    void BlackOut();
    // Sways a hand hint from x = -25 to 70 and back, forever.
    static void SwayHand(eng::RectTransform& hand);
    // The keep buttons' authored scales, captured once.
    void CaptureAuthoredScales();
    // The revealed car's pose goes back where it stood before the race.
    void RestoreEnabledCarPose();
    // The roster's candidate was built for the car on the podium now.
    bool CandidateIsThisReveal() const;

    bool scalesCaptured_ = false;
    eng::Vector3 keepButtonScale_{1, 1, 1};
    eng::Vector3 keepAnywayButtonScale_{1, 1, 1};
    eng::Vector3 nextButtonScale_{1, 1, 1};
};
