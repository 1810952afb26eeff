#pragma once
// The owner of the game's screen canvases. For now it holds the start-screen
// pieces the game flow and the economy touch (money and net-worth texts,
// level text, upgrade canvas, exit panel, settings panel) and sets the
// first-level look on start; the level-end, showroom and race views arrive with the UI.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/ui.h"

class UIManager : public eng::Component {
public:
    static constexpr float kBlackOutDelay = 0.2f;  // seconds before the black fades in
    static constexpr float kBlackOutFade = 0.2f;   // seconds of each black fade
    eng::Ref<eng::Text> levelText;               // "关卡 " + level number
    eng::Ref<eng::GameObject> levelTextBG;
    eng::Ref<eng::CanvasGroup> upgradeCanvas;    // the start screen's upgrade buttons
    eng::Ref<eng::Button> showroomButton;
    eng::Ref<eng::CanvasGroup> moneyCanvas;
    eng::Ref<eng::Text> moneyText;
    eng::Ref<eng::CanvasGroup> networthCanvas;
    eng::Ref<eng::Text> networthText;
    eng::Ref<eng::GameObject> gloveSkinButton;
    eng::Ref<eng::Button> settingsButton;
    eng::Ref<eng::GameObject> settingsCanvas;    // the settings panel
    eng::Ref<eng::GameObject> loadingPanel;      // covers the screen until start
    eng::Ref<eng::GameObject> ExitPanel;         // the quit dialog
    eng::Ref<eng::Button> MoneyDoubledButton;    // start the run with doubled worth
    eng::Ref<eng::Button> skipAnimationButton;   // skips the car reveal's ride
    eng::Ref<eng::CanvasGroup> blackOutCanvas;   // full-screen black
    eng::Ref<eng::GameObject> freeLookCanvas;    // "drag to look around" hint on the podium
    // How often the level-end canvases were opened (once per revealed car).
    int levelEndOpenCount = 0;

    // The showroom visit timer runs; while set, touches do not start a run.
    bool showroomTimeStarted = false;

    void Start() override;

    // Money text refreshed; money and net-worth canvases shown or hidden.
    void ActivateMoneyCanvas(bool isActive);
    // Level text "关卡 " + (looping counter + 1), with its background.
    void EnableAndSetLevelText();
    void DisableLevelText();
    // The start-screen hint comes back with the level text.
    void EnableTutorialItem();
    void DisableUpgradeCanvas();
    // The run started: the money-doubled, showroom, settings and glove
    // buttons go, the upgrade canvas fades out over 0.5 s.
    void FadeOutUpgradeButtons();
    // Hides the level-end panels before a level loads.
    void DisableAllPanels();
    // The black-out: StartBlackOut waits 0.2 s, then LateActivateBlackOut
    // fades the black in over 0.2 s and opens the level-end canvases.
    void StartBlackOut();
    void LateActivateBlackOut();
    // For now the level end shows the revealed car on its podium: the black
    // fades away and the car's lights start.
    void ActivateRelatedCanvas();
    // The reveal's skip button: shown from the fifth level played on
    // (looping counter above 3), hidden when the door starts to close.
    void EnableSkipButton();
    void DisableSkipButton();
    // Light haptic, the button hides, the revealed car skips its ride.
    void SkipAnimationClicked();
    // Quit dialog (the back key when the channel has no exit dialog).
    void ShowExitPanel();
    // The player dragged the podium view: the hint has done its job.
    void HideFreelookCanvas();
    // The very first level shows only the road: money, showroom, settings,
    // doubled-worth, glove and upgrade elements are hidden.
    void HideUIInFirstLevel();
    // The after-keep panel (walk around or go on).
    void EnableWalkAroundCanvas() {}
    // The black fades away and stops catching touches.
    void FadeOutBlackCanvas() {}

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<UIManager>& t);
};
