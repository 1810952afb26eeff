/*
 * Loads levels one at a time and decides when a bonus level is offered. LoadFromStart resumes the
 * stored level, LoadNextLevel advances the stored index and counter, and LoadBonusLevel swaps in a
 * bonus level without touching either. Each load goes through ReplaceLevel and then refreshes
 * currentLevelReference, which is stale until that is done. Two numbers track progress:
 * currentLevelIndex wraps round levelList, while loopingLevelIndex counts on past the wrap and
 * feeds LevelTag. An accepted offer reaches LoadBonusLevel through the video's callback; a
 * declined one leaves the level already loaded in play.
 */
#include "core/level_manager.h"

#include "ads_analytics/ad_manager.h"
#include "bonus/drag_race_controller.h"
#include "channel/ad.h"
#include "channel/net_serve.h"
#include "core/dvr.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "customization/upgrade_controller.h"
#include "platform/log.h"
#include "platform/mediation_sdk.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "runner/level.h"
#include "showroom/showroom_controller.h"
#include "ui/random_video_selector.h"
#include "ui/ui_manager.h"

namespace {

constexpr const char* kCurrentLevelKey = "CurrentLevel";
constexpr const char* kLoopingLevelsKey = "LoopingLevels";
// Far beyond what anyone plays, and far enough from INT_MAX that counting
// on (and the level number, one more) never overflows.
constexpr int kMaxLoopingLevels = 9999999;
// One id serves both the readiness test and the opening, so the offer depends on the same video it
// will play.
constexpr const char* kBonusVideo = "mission_mfzs";

// Null while no hub is awake, so each caller tests it, and then the manager it wants, before use.
GameManager* Hub() { return GameManager::instance.get(); }

void SetSky(const eng::MaterialPtr& sky, eng::Color fog) {
    eng::RenderSettings::SetSkybox(sky);
    eng::RenderSettings::SetFogColor(fog);
}

void RefreshMoneyText() {
    if (GameManager* hub = Hub())
        if (EconomyManager* economy = hub->economyManager.get()) economy->UpdateMoney();
}

void InitializeUpgradeButtons() {
    if (GameManager* hub = Hub())
        if (UpgradeController* upgrades = hub->upgradeController.get()) upgrades->InitializeButtons(false);
}

void DisableDragRaceCars() {
    if (GameManager* hub = Hub())
        if (DragRaceController* race = hub->dragRaceController.get()) race->DisableCars();
}

void SetActive(const eng::Ref<eng::GameObject>& obj, bool active) {
    if (eng::GameObject* o = obj.get()) o->SetActive(active);
}

void SetButtonActive(const eng::Ref<eng::Button>& button, bool active) {
    if (eng::Button* b = button.get()) b->gameObject()->SetActive(active);
}

}  // namespace

void LevelManager::Start() {
    // Until the remote configuration has arrived this is false, which selects the static image.
    // Exactly one of the two preview states is requested.
    bool animatedPreview = DVR::IfInitialised(&DVR::BONUS_LEVEL_GIF, false);
    SetActive(videoImageObject, animatedPreview);
    SetActive(staticImageObject, !animatedPreview);
    SetActive(bonusLevelPanel, false);
    // The listeners capture a Ref, not a bare pointer, so a click after this object is gone is
    // ignored.
    eng::Ref<LevelManager> self(this);
    if (eng::Button* b = bonusLevelButton.get())
        b->AddListener([self] { if (self) self->RewardButtonClicked(); });
    if (eng::Button* b = noThanksButton.get())
        b->AddListener([self] { if (self) self->NoThanksButtonClicked(); });
}

void LevelManager::LoadFromStart() {
    // Tweens are stopped before the old level goes. This also cuts off a running money count-up;
    // RefreshMoneyText below then writes the stored amount, so the text does not stay at a halfway
    // value.
    eng::Tween::KillAll(false);
    isBonusLevel = false;
    eng::RenderSettings::SetFog(true);
    if (GameManager* hub = Hub()) SetSky(hub->defaultSky, hub->defaultFogColor);

    currentLevelIndex = PrefStore::GetInt(kCurrentLevelKey);
    // The size is cast to int before 1 is subtracted: an empty list gives -1, so every index falls
    // back to 0 and the empty check below ends the load before the lookup. A stored index past the
    // end, as after the list got shorter, also restarts at 0.
    if (currentLevelIndex < 0 || currentLevelIndex > static_cast<int>(levelList.size()) - 1) {
        currentLevelIndex = 0;
        PrefStore::SetInt(kCurrentLevelKey, 0);
    }
    if (levelList.empty()) {
        eng::log::Error("LevelManager: levelList is empty; no level to load");
        return;
    }
    ReplaceLevel(levelList[static_cast<size_t>(currentLevelIndex)]);
    eng::MediationSdk::Get().MainMenuLoaded();
    loopingLevelIndex = PrefStore::GetCounter(kLoopingLevelsKey, 0, kMaxLoopingLevels);
    // Null when nothing was instantiated or when the new object has no Level component, so readers
    // must test it.
    currentLevelReference = currentLevel ? currentLevel->GetComponent<Level>() : nullptr;
    RefreshMoneyText();
    InitializeUpgradeButtons();
}

void LevelManager::LoadNextLevel() {
    AD::ShowHutui();
    eng::Tween::KillAll(false);
    isBonusLevel = false;
    eng::RenderSettings::SetFog(true);

    if (GameManager* hub = Hub()) {
        // The first five levels keep the default sky; later ones draw one of
        // the first four alternatives with its paired fog colour.
        if (loopingLevelIndex <= 4) {
            SetSky(hub->defaultSky, hub->defaultFogColor);
        } else {
            int i = eng::random().Range(0, kAlternativeSkies);
            // The drawn index must exist in both lists, since sky and fog are taken as a pair;
            // with four skies but three fog colours, a draw of 3 falls back to the default pair.
            if (i < static_cast<int>(hub->skyboxList.size()) && i < static_cast<int>(hub->fogList.size())) {
                SetSky(hub->skyboxList[static_cast<size_t>(i)], hub->fogList[static_cast<size_t>(i)]);
            } else {
                eng::log::Error("LevelManager: skyboxList and fogList need " + std::to_string(kAlternativeSkies) +
                                " entries; keeping the default sky");
                SetSky(hub->defaultSky, hub->defaultFogColor);
            }
        }
        if (ShowroomController* showroom = hub->showroomController.get()) showroom->CheckPodiumStatus();
        if (AdManager* ads = hub->adManager.get()) ads->ShowInterAd("Next_Level_Inter");
    }

    // The offer is tested on the raw advanced index, before it wraps.
    currentLevelIndex += 1;
    // The offer opens over the normal level that is loaded below. Accepting it replaces that
    // level, whose index has been stored by then.
    if (currentLevelIndex > 0 && currentLevelIndex % kBonusOfferEvery == 0) ShowBonusLevelPanel();
    // With ten levels, index 9 advances to 10; the offer test sees 10, and only then does it wrap
    // to 0, which keeps the lookup below in range.
    if (currentLevelIndex < 0 || currentLevelIndex > static_cast<int>(levelList.size()) - 1) currentLevelIndex = 0;
    // Stores the index of the level about to be loaded, so a restart during that level resumes it
    // through LoadFromStart.
    PrefStore::SetInt(kCurrentLevelKey, currentLevelIndex);

    // Counts on from the stored value, not from the field, and never wraps with levelList, so
    // level numbers keep rising when the levels repeat.
    loopingLevelIndex = PrefStore::GetCounter(kLoopingLevelsKey, 0, kMaxLoopingLevels) + 1;
    PrefStore::SetInt(kLoopingLevelsKey, loopingLevelIndex);

    if (levelList.empty()) {
        eng::log::Error("LevelManager: levelList is empty; no level to load");
        return;
    }
    ReplaceLevel(levelList[static_cast<size_t>(currentLevelIndex)]);
    eng::MediationSdk::Get().MainMenuLoaded();
    currentLevelReference = currentLevel ? currentLevel->GetComponent<Level>() : nullptr;
    RefreshMoneyText();
    InitializeUpgradeButtons();
}

// Draws a bonus level at random. The empty check comes before isBonusLevel is set and the old
// level is replaced, so a failed call leaves the current level and its tag as they were.
void LevelManager::LoadBonusLevel() {
    eng::Tween::KillAll(false);
    eng::RenderSettings::SetFog(true);
    if (bonusLevelList.empty()) {
        eng::log::Error("LevelManager: bonusLevelList is empty; no bonus level to load");
        return;
    }
    isBonusLevel = true;
    int index = eng::random().Range(0, static_cast<int>(bonusLevelList.size()));
    selectedBonusLevelIndex = index;
    ReplaceLevel(bonusLevelList[static_cast<size_t>(index)]);
    eng::MediationSdk::Get().MainMenuLoaded();
    eng::MediationSdk::Get().DesignEvent("BonusLevelStarted", 0);
    currentLevelReference = currentLevel ? currentLevel->GetComponent<Level>() : nullptr;
    RefreshMoneyText();
    SetActive(bonusLevelPanel, false);
    if (GameManager* hub = Hub()) {
        SetSky(hub->bonusSky, hub->bonusFogColor);
        if (UIManager* ui = hub->uiManager.get()) ui->DisableUpgradeCanvas();
    }
}

// Loads a chosen bonus level; an index outside the list changes nothing. Unlike the random load,
// it leaves tweens, fog and sky as they are, and it initializes the upgrade buttons where the
// other disables the upgrade canvas.
void LevelManager::LoadBonusLevel(int index) {
    if (index < 0 || index >= static_cast<int>(bonusLevelList.size())) {
        eng::log::Error("LevelManager: bonus level " + std::to_string(index) + " does not exist (the list has " +
                        std::to_string(bonusLevelList.size()) + "); nothing loaded");
        return;
    }
    isBonusLevel = true;
    selectedBonusLevelIndex = index;
    ReplaceLevel(bonusLevelList[static_cast<size_t>(index)]);
    eng::MediationSdk::Get().MainMenuLoaded();
    eng::MediationSdk::Get().DesignEvent("BonusLevelStarted", 0);
    currentLevelReference = currentLevel ? currentLevel->GetComponent<Level>() : nullptr;
    RefreshMoneyText();
    InitializeUpgradeButtons();
    SetActive(bonusLevelPanel, false);
}

void LevelManager::ReplaceLevel(const eng::Template& tmpl) {
    // Every load: the last race's cars go, and a race's slow motion ends.
    DisableDragRaceCars();
    if (eng::GameObject* old = currentLevel.get()) {
        // Switched off first, so that even if destruction is deferred the old level is not active
        // beside the new one.
        old->SetActive(false);
        world().Destroy(old);
    }
    currentLevel = world().Instantiate(tmpl);
}

void LevelManager::ShowBonusLevelPanel() {
    // Offline or without a ready video there is no offer, and the level load goes on as usual.
    if (!NetServe::isHaveNet || !AD::IsVideoReady(kBonusVideo)) return;
    if (eng::Button* b = bonusLevelButton.get())
        if (eng::Transform* icon = b->transform().Find("Image")) icon->gameObject()->SetActive(NetServe::isVideoIconShow);
    // Comes back within 0 to 60 seconds: a remote 90 is refused and gives the default 0, which
    // schedules the decline button with no delay.
    int skipDelay = DVR::BONUS_LEVEL_SKIPBUTTON();
    if (RandomVideoSelector* selector = videoSelector.get()) selector->SelectRandomVideo();
    // Hidden on every offer, because the button may still be showing from the previous one.
    SetButtonActive(noThanksButton, false);
    SetActive(bonusLevelPanel, true);
    // A decline timer left from an earlier offer must not show this one's
    // button early.
    CancelInvoke("ActivateNoThanksButton");
    Invoke("ActivateNoThanksButton", static_cast<float>(skipDelay));
}

void LevelManager::ActivateNoThanksButton() { SetButtonActive(noThanksButton, true); }

void LevelManager::RewardButtonClicked() {
    if (GameManager* hub = Hub())
        if (UIManager* ui = hub->uiManager.get()) SetButtonActive(ui->MoneyDoubledButton, false);
    eng::Ref<LevelManager> self(this);
    // The video may end after this object is gone, hence the Ref test in the callback. The panel
    // is not hidden here: LoadBonusLevel does that once the level is in place, so until then the
    // offer can still be declined.
    AD::OpenVideo(kBonusVideo, [self] {
        if (self) self->LoadBonusLevel();
    });
}

void LevelManager::NoThanksButtonClicked() {
    if (GameManager* hub = Hub())
        if (AdManager* ads = hub->adManager.get()) ads->ShowInterAdOnNoThanks();
    SetActive(bonusLevelPanel, false);
}

// Builds a tag with numbers that start at 1: loopingLevelIndex 4 gives "level_5", and with the
// third bonus level loaded it gives "bonus_level_5_3".
std::string LevelManager::LevelTag() const {
    std::string number = std::to_string(loopingLevelIndex + 1);
    if (!isBonusLevel) return "level_" + number;
    return "bonus_level_" + number + "_" + std::to_string(selectedBonusLevelIndex + 1);
}

void LevelManager::VisitFields(eng::FieldVisitor& v) {
    // Lists the level templates and UI references only; run state such as currentLevel and the
    // indices is set by the load methods.
    eng::Field(v, "levelList", levelList);
    eng::Field(v, "bonusLevelList", bonusLevelList);
    eng::Field(v, "bonusLevelPanel", bonusLevelPanel);
    eng::Field(v, "noThanksButton", noThanksButton);
    eng::Field(v, "bonusLevelButton", bonusLevelButton);
    eng::Field(v, "videoSelector", videoSelector);
    eng::Field(v, "videoImageObject", videoImageObject);
    eng::Field(v, "staticImageObject", staticImageObject);
}

void LevelManager::CheckRules(eng::RuleChecker& r) const {
    r.NotEmpty(levelList, "levelList");
    r.NotEmpty(bonusLevelList, "bonusLevelList");
    // The loads test the lists for emptiness but not the single templates, so an empty entry is
    // reported here.
    for (const eng::Template& t : levelList) r.Require(t.valid(), "levelList", "holds an empty template");
    for (const eng::Template& t : bonusLevelList) r.Require(t.valid(), "bonusLevelList", "holds an empty template");
}

void LevelManager::Declare(eng::ComponentType<LevelManager>& t) {
    // LoadBonusLevel is overloaded, so the cast picks the version without an argument.
    // "ActivateNoThanksButton" is also the string given to Invoke and CancelInvoke; rename them
    // together.
    t.Op("LoadFromStart", &LevelManager::LoadFromStart)
        .Op("LoadNextLevel", &LevelManager::LoadNextLevel)
        .Op("LoadBonusLevel", static_cast<void (LevelManager::*)()>(&LevelManager::LoadBonusLevel))
        .Op("ShowBonusLevelPanel", &LevelManager::ShowBonusLevelPanel)
        .Op("ActivateNoThanksButton", &LevelManager::ActivateNoThanksButton)
        .Op("RewardButtonClicked", &LevelManager::RewardButtonClicked)
        .Op("NoThanksButtonClicked", &LevelManager::NoThanksButtonClicked);
}
