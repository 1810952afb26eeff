/*
 * Elects one long-lived hub, runs the opening sequence from it and passes level, exit and showroom
 * requests on to the managers it refers to. Awake settles which object is the hub; Start and
 * Update check that result, because a duplicate still exists until it is removed. Level changes go
 * through LevelManager, with the panels and the showroom character adjusted around the call. Each
 * manager is tested before use, so a missing one skips its own step and the rest of the sequence
 * goes on.
 */
#include "core/game_manager.h"

#include "ads_analytics/ad_manager.h"
#include "ads_analytics/quil_console_controller.h"
#include "bonus/drag_race_controller.h"
#include "channel/ad.h"
#include "channel/md.h"
#include "core/economy_manager.h"
#include "core/level_manager.h"
#include "core/sound_manager.h"
#include "customization/customization_controller.h"
#include "customization/upgrade_controller.h"
#include "level_end/car.h"
#include "level_end/garage_value_slider.h"
#include "platform/channel_sdk.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/world.h"
#include "runner/level_economy.h"
#include "runner/player_controller.h"
#include "showroom/char_movement.h"
#include "showroom/showroom_controller.h"
#include "ui/rating_panel_controller.h"
#include "ui/ui_manager.h"

void GameManager::Awake() {
    if (instance && !IsTheHub()) {
        // A second hub (a main scene loaded again) removes itself; the first
        // stays the hub.
        world().Destroy(gameObject());
    } else {
        instance = this;
        world().DontDestroyOnLoad(gameObject());
    }
    eng::time().targetFrameRate = 60;
}

void GameManager::Start() {
    // A second hub waits for its end-of-frame removal without running the
    // start sequence again.
    if (!IsTheHub()) return;
    MD::AddMd("app_home_show");
    AD::OpenBanner();
    LoadNextLevel(true);
    // LoadFromStart refreshes these buttons itself when it succeeds but returns earlier when
    // levelList is empty; this call covers that case as well.
    if (UpgradeController* upgrades = upgradeController.get()) upgrades->InitializeButtons(false);
    if (CharMovement* character = showroomCharReference.get()) character->DisableCharMovement();
}

void GameManager::Update() {
    if (!IsTheHub() || !eng::Input::GetKeyDown(eng::Key::Back)) return;
    eng::ChannelSdk& channel = eng::ChannelSdk::Get();
    // The channel's own dialog takes precedence and ends the handling, so the in-game exit panel
    // appears only on channels without one.
    if (channel.IsExitDialogSupported()) {
        channel.OpenExitDialog();
        return;
    }
    AD::CloseHutui();
    if (UIManager* ui = uiManager.get()) ui->ShowExitPanel();
}

void GameManager::LoadNextLevel(bool fromStart) {
    AD::ShowHutui();
    // Panels are cleared before the level manager runs because LevelManager::LoadNextLevel may
    // open the bonus offer, which has to come after the clearing.
    if (UIManager* ui = uiManager.get()) ui->DisableAllPanels();
    if (LevelManager* levels = levelManager.get()) {
        if (fromStart) levels->LoadFromStart();
        else levels->LoadNextLevel();
    }
    if (CharMovement* character = showroomCharReference.get()) character->DisableCharMovement();
}

// Unlike the overload with a flag, this one leaves the panels and the showroom character as they
// are.
void GameManager::LoadNextLevel() {
    if (LevelManager* levels = levelManager.get()) levels->LoadNextLevel();
    if (UIManager* ui = uiManager.get()) ui->EnableTutorialItem();
}

void GameManager::GameEnded() {
    if (UIManager* ui = uiManager.get()) ui->StartBlackOut();
}

void GameManager::EnableShowroomCharacter() {
    if (ShowroomController* showroom = showroomController.get())
        if (eng::GameObject* camera = showroom->showroomCamera.get()) camera->SetActive(false);
    // Outside the showroom test above, so the character is enabled even when there is no showroom
    // or camera.
    if (CharMovement* character = showroomCharReference.get()) character->EnableCharMovement(false);
}

// Covers the references and the sky and fog settings; runtime state such as muted, newLevelReady
// and the live player is left out.
void GameManager::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "levelManager", levelManager);
    eng::Field(v, "uiManager", uiManager);
    eng::Field(v, "economyManager", economyManager);
    eng::Field(v, "upgradeController", upgradeController);
    eng::Field(v, "showroomController", showroomController);
    eng::Field(v, "showroomCharReference", showroomCharReference);
    eng::Field(v, "levelEconomy", levelEconomy);
    eng::Field(v, "adManager", adManager);
    eng::Field(v, "customizationController", customizationController);
    eng::Field(v, "quilConsoleController", quilConsoleController);
    eng::Field(v, "garageValueSlider", garageValueSlider);
    eng::Field(v, "soundManager", soundManager);
    eng::Field(v, "dragRaceController", dragRaceController);
    eng::Field(v, "ratingPanelController", ratingPanelController);
    eng::Field(v, "defaultSky", defaultSky);
    eng::Field(v, "bonusSky", bonusSky);
    eng::Field(v, "skyboxList", skyboxList);
    eng::Field(v, "fogList", fogList);
    eng::Field(v, "defaultFogColor", defaultFogColor);
    eng::Field(v, "bonusFogColor", bonusFogColor);
}

void GameManager::CheckRules(eng::RuleChecker& r) const {
    // Four matches LevelManager::kAlternativeSkies: one index from 0 to 3 is used in both lists.
    r.AtLeast(skyboxList, 4, "skyboxList");
    r.AtLeast(fogList, 4, "fogList");
}

void GameManager::Declare(eng::ComponentType<GameManager>& t) {
    // The cast picks the overload without arguments, since the bare name would be ambiguous.
    t.Op("LoadNextLevel", static_cast<void (GameManager::*)()>(&GameManager::LoadNextLevel))
        .Op("GameEnded", &GameManager::GameEnded)
        .Op("EnableShowroomCharacter", &GameManager::EnableShowroomCharacter);
}
