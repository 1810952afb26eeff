#include "ui/ui_manager.h"

#include "channel/ad.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound_manager.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "platform/mediation_sdk.h"
#include "runner/player_controller.h"
#include "core/pref_store.h"
#include "platform/haptics.h"
#include "platform/registry.h"

namespace {

int LoopingCounter() {
    GameManager* hub = GameManager::instance.get();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    return levels ? levels->loopingLevelIndex : 0;
}

void SetShown(eng::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}

void SetObjectActive(eng::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

template <class C>
void SetObjectActive(const eng::Ref<C>& component, bool active) {
    if (C* c = component.get()) c->gameObject()->SetActive(active);
}

}  // namespace

void UIManager::Start() {
    // The settings panel started with the scene (it loads the sound and
    // vibration settings); it stays hidden until opened.
    SetObjectActive(settingsCanvas.get(), false);
    ActivateMoneyCanvas(true);
    EnableAndSetLevelText();
    if (LoopingCounter() == 0) HideUIInFirstLevel();
    SetObjectActive(loadingPanel.get(), false);
    if (GameManager* hub = GameManager::instance.get())
        if (SoundManager* sound = hub->soundManager.get()) sound->Play_BgMusic2();
}

void UIManager::ActivateMoneyCanvas(bool isActive) {
    GameManager* hub = GameManager::instance.get();
    EconomyManager* economy = hub ? hub->economyManager.get() : nullptr;
    if (eng::Text* t = moneyText.get(); t && economy) t->SetText(economy->GetFormattedMoney());
    float alpha = isActive ? 1.0f : 0.0f;
    if (eng::CanvasGroup* g = moneyCanvas.get()) g->SetAlpha(alpha);
    if (eng::CanvasGroup* g = networthCanvas.get()) g->SetAlpha(alpha);
}

void UIManager::EnableAndSetLevelText() {
    if (eng::Text* t = levelText.get()) {
        t->SetText("关卡 " + std::to_string(LoopingCounter() + 1));
        t->gameObject()->SetActive(true);
    }
    SetObjectActive(levelTextBG.get(), true);
}

void UIManager::DisableLevelText() {
    SetObjectActive(levelText, false);
    SetObjectActive(levelTextBG.get(), false);
}

void UIManager::EnableTutorialItem() { EnableAndSetLevelText(); }

void UIManager::DisableUpgradeCanvas() { SetShown(upgradeCanvas.get(), false); }

void UIManager::FadeOutUpgradeButtons() {
    SetObjectActive(MoneyDoubledButton, false);
    SetObjectActive(showroomButton, false);
    SetObjectActive(settingsButton, false);
    if (eng::CanvasGroup* g = upgradeCanvas.get()) {
        eng::UITween::Fade(*g, 0, 0.5f);
        g->SetInteractable(false);
    }
    SetObjectActive(gloveSkinButton.get(), false);
}

void UIManager::DisableAllPanels() {}

void UIManager::StartBlackOut() { Invoke("LateActivateBlackOut", kBlackOutDelay); }

void UIManager::LateActivateBlackOut() {
    eng::CanvasGroup* black = blackOutCanvas.get();
    if (!black) {
        ActivateRelatedCanvas();
        return;
    }
    eng::UITween::Fade(*black, 1, kBlackOutFade).OnComplete([this] { ActivateRelatedCanvas(); });
}

void UIManager::ActivateRelatedCanvas() {
    ++levelEndOpenCount;
    if (eng::CanvasGroup* black = blackOutCanvas.get()) eng::UITween::Fade(*black, 0, kBlackOutFade);
    if (GameManager* hub = GameManager::instance.get())
        if (Car* car = hub->enabledGarageCar.get()) car->StartRotate();
}

void UIManager::EnableSkipButton() {
    if (LoopingCounter() > 3) SetObjectActive(skipAnimationButton, true);
}

void UIManager::DisableSkipButton() { SetObjectActive(skipAnimationButton, false); }

void UIManager::SkipAnimationClicked() {
    eng::Haptics::Light();
    DisableSkipButton();
    if (GameManager* hub = GameManager::instance.get())
        if (Car* car = hub->enabledGarageCar.get()) car->SkipAnimation();
    // The car form of the design events: name, level tag, revealed car, worth.
    GameManager* hub = GameManager::instance.get();
    PlayerController* player = hub ? hub->playerControllerReference.get() : nullptr;
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    LevelEndController* end = player ? player->levelEndController.get() : nullptr;
    const std::string tag = levels ? levels->LevelTag() : std::string("level_1");
    eng::MediationSdk::Get().DesignEvent("SkipAnimationClicked:" + tag + ":" +
                                             std::to_string(end ? end->carIndexInList : -1),
                                         player ? player->totalWorth : 0.0f);
}

void UIManager::ShowExitPanel() {
    AD::OpenPlaque("exit_game");
    SetObjectActive(ExitPanel.get(), true);
}

void UIManager::HideUIInFirstLevel() {
    if (eng::CanvasGroup* g = moneyCanvas.get()) g->SetAlpha(0);
    if (eng::CanvasGroup* g = networthCanvas.get()) g->SetAlpha(0);
    SetObjectActive(MoneyDoubledButton, false);
    SetObjectActive(showroomButton, false);
    SetObjectActive(settingsButton, false);
    DisableUpgradeCanvas();
    SetObjectActive(gloveSkinButton.get(), false);
}

void UIManager::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "levelText", levelText);
    eng::Field(v, "levelTextBG", levelTextBG);
    eng::Field(v, "upgradeCanvas", upgradeCanvas);
    eng::Field(v, "showroomButton", showroomButton);
    eng::Field(v, "moneyCanvas", moneyCanvas);
    eng::Field(v, "moneyText", moneyText);
    eng::Field(v, "networthCanvas", networthCanvas);
    eng::Field(v, "networthText", networthText);
    eng::Field(v, "gloveSkinButton", gloveSkinButton);
    eng::Field(v, "settingsButton", settingsButton);
    eng::Field(v, "settingsCanvas", settingsCanvas);
    eng::Field(v, "loadingPanel", loadingPanel);
    eng::Field(v, "ExitPanel", ExitPanel);
    eng::Field(v, "MoneyDoubledButton", MoneyDoubledButton);
    eng::Field(v, "skipAnimationButton", skipAnimationButton);
    eng::Field(v, "blackOutCanvas", blackOutCanvas);
    eng::Field(v, "freeLookCanvas", freeLookCanvas);
}

void UIManager::Declare(eng::ComponentType<UIManager>& t) {
    t.Op("EnableAndSetLevelText", &UIManager::EnableAndSetLevelText)
        .Op("DisableLevelText", &UIManager::DisableLevelText)
        .Op("EnableTutorialItem", &UIManager::EnableTutorialItem)
        .Op("DisableUpgradeCanvas", &UIManager::DisableUpgradeCanvas)
        .Op("FadeOutUpgradeButtons", &UIManager::FadeOutUpgradeButtons)
        .Op("ShowExitPanel", &UIManager::ShowExitPanel)
        .Op("StartBlackOut", &UIManager::StartBlackOut)
        .Op("LateActivateBlackOut", &UIManager::LateActivateBlackOut)
        .Op("ActivateRelatedCanvas", &UIManager::ActivateRelatedCanvas)
        .Op("EnableSkipButton", &UIManager::EnableSkipButton)
        .Op("DisableSkipButton", &UIManager::DisableSkipButton)
        .Op("SkipAnimationClicked", &UIManager::SkipAnimationClicked)
        .Op("HideFreelookCanvas", &UIManager::HideFreelookCanvas);
}

void UIManager::HideFreelookCanvas() {
    if (eng::GameObject* hint = freeLookCanvas.get()) hint->SetActive(false);
    PrefStore::SetInt("FreeLookCanvasShown", 1);
}
