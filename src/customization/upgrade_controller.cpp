/*
 * Turns two saved levels into what the upgrade buttons show, cost and grant. InitializeButtons is
 * the centre: it reads the levels from PrefStore, derives the current values and costs, and
 * settles whether a click pays with money or opens the video. A click follows that stored choice,
 * and a purchase or a watched video raises the saved level and calls InitializeButtons again. The
 * player is updated last, because its worth comes from currentValue, which that refresh has just
 * recomputed.
 */
#include "customization/upgrade_controller.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "channel/ad.h"
#include "channel/net_serve.h"
#include "core/dvr.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/haptics.h"
#include "platform/mediation_sdk.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"
#include "ui/ui_manager.h"
#include "ui/ui_access.h"

namespace {

using ui_access::FromHub;
using ui_access::LevelTag;
using ui_access::SetObjectActive;


constexpr const char* kNotEnoughMoney = "钱币不足";

void SetText(const eng::Ref<eng::Text>& ref, const std::string& s) {
    if (eng::Text* t = ref.get()) t->SetText(s);
}

// Without a hub or economy manager the balance reads as 0, so a positive cost counts as too dear.
float Money() {
    EconomyManager* economy = FromHub(&GameManager::economyManager);
    return economy ? economy->GlobalMoney() : 0.0f;
}

// Checks and withdraws in one step. A balance equal to the amount is enough, and on false nothing
// has been taken, so callers must grant the level only after true.
bool SpendMoney(float amount) {
    EconomyManager* economy = FromHub(&GameManager::economyManager);
    if (!economy || economy->GlobalMoney() < amount) return false;
    economy->SetGlobalMoney(economy->GlobalMoney() - amount);
    return true;
}

// A broken save may hold any number; no player buys a hundred thousand
// levels, and the shown "lvl n + 1" must not overflow.
int SavedLevel(const char* key) { return std::clamp(PrefStore::GetInt(key), 0, 100'000); }

void ShowTip() {
    if (UIManager* ui = FromHub(&GameManager::uiManager)) ui->ShowTips(kNotEnoughMoney);
}

}  // namespace

void UpgradeController::Awake() {
    // The listeners hold a Ref and ask it for the component at each click; when it yields null,
    // the click does nothing.
    eng::Ref<UpgradeController> self(this);
    if (eng::Button* b = valueUpgradeButton.get()) b->AddListener([self] {
            if (UpgradeController* me = self.get()) me->UpgradeValueClicked();
        });
    if (eng::Button* b = resellerPriceUpgradeButton.get()) b->AddListener([self] {
            if (UpgradeController* me = self.get()) me->UpgradeResellerMultiplierClicked();
        });
    InitializeButtons(false);
}

// ---- formulas -----------------------------------------------------------------------------------

float UpgradeController::Cost(float startingPrice, float growth, int level, int valueScale) {
    // Level 0 costs the plain starting price, since the power is then 1. With price 1000, growth
    // 1.5, level 2 and scale 1 the cost is 1000 * 2.25 = 2250. At very high levels a growth above
    // 1 takes the float to infinity, which no finite balance covers.
    return startingPrice * std::pow(growth, static_cast<float>(level)) * static_cast<float>(valueScale);
}

float UpgradeController::ValueAt(int level, int valueScale) const {
    // Linear in the saved level, so level 0 gives 0. With 1000 per level, level 3 and scale 2 it
    // gives 6000, under a label that reads "lvl 4".
    return initialValueGiven * static_cast<float>(level) * static_cast<float>(valueScale);
}

float UpgradeController::ResellerMultiplierAt(int level) const {
    // Unlike the costs and the starting worth, this takes no value scale: 1 + 0.1 * 3 gives 1.3 at
    // level 3, shown as "x1.30".
    return resellerMultiplierInitialAmount + resellerMultiplierIncreaseAmount * static_cast<float>(level);
}

std::string UpgradeController::MultiplierLabel(float multiplier) { return fmt::format("x{:.2f}", multiplier); }

// ---- the buttons --------------------------------------------------------------------------------

bool UpgradeController::ChooseLook(float cost, const eng::Ref<eng::GameObject>& money,
                                   const eng::Ref<eng::GameObject>& reward) {
    // The tests run from left to right, so the ad channel is asked only when money is short and
    // the net is up. Money equal to the cost keeps the money look, matching the test in
    // SpendMoney.
    const bool video = Money() < cost && NetServe::isHaveNet && AD::IsVideoReady(kVideoKey);
    SetObjectActive(money, !video);
    SetObjectActive(reward, video);
    // The flag governs just the badge inside the video look. With the badge hidden the button
    // still opens the video, because the result returned here stays true.
    if (video)
        if (eng::GameObject* look = reward.get())
            if (eng::Transform* badge = look->transform().Find("Image"))
                badge->gameObject()->SetActive(NetServe::isVideoIconShow);
    return video;
}

void UpgradeController::InitializeButtons(bool fromUpgrade) {
    // One scale feeds the starting worth and both costs, so a change of the remote value moves
    // them together.
    const int m = DVR::CAR_VALUE_MULTIPLIER();
    SetObjectActive(valueButtonMoneyIconAndText, false);
    SetObjectActive(valueButtonRewardIconAndText, false);
    SetObjectActive(resellerButtonMoneyIconAndText, false);
    SetObjectActive(resellerButtonRewardIconAndText, false);

    if (eng::CanvasGroup* group = buttonCanvasGroup.get()) {
        LevelManager* levels = FromHub(&GameManager::levelManager);
        // After an upgrade the group must be visible and usable at once. On a level load it fades
        // in from 0, but only when loopingLevelIndex is not 0; otherwise alpha and interactability
        // stay as they were.
        if (fromUpgrade) {
            group->SetAlpha(1);
            group->SetInteractable(true);
        } else if (levels && levels->loopingLevelIndex != 0) {
            group->SetAlpha(0);
            eng::UITween::Fade(*group, 1, kFadeSeconds);
            // Set at the start of the fade, so the buttons take clicks while still partly
            // transparent.
            group->SetInteractable(true);
        }
    }

    const int v = SavedLevel(kValueLevelKey);
    SetText(valueLevelText, "lvl " + std::to_string(v + 1));
    // The value is computed from v and the label shows v + 1: a new save reads "lvl 1" and has a
    // starting worth of 0.
    currentValue = ValueAt(v, m);
    currentValueUpgradeCost = Cost(valueUpgradeStartingPrice, valueUpgradePriceIncreaseMultiplier, v, m);
    SetText(valueAmountText, EconomyManager::FormatString(currentValue));
    SetText(valueUpgradePriceText, EconomyManager::FormatString(currentValueUpgradeCost));

    const int r = SavedLevel(kResellerLevelKey);
    SetText(resellerLevelText, "lvl " + std::to_string(r + 1));
    currentResellerMultiplier = ResellerMultiplierAt(r);
    currentResellerUpgradeCost = Cost(resellerPriceUpgradeStartingPrice, resellerPriceUpgradeIncreaseMultiplier, r, m);
    SetText(resellerAmountText, MultiplierLabel(currentResellerMultiplier));
    SetText(resellerPriceUpgradePriceText, EconomyManager::FormatString(currentResellerUpgradeCost));

    // The looks come after the costs because they compare money with them. The results are kept so
    // that a click does what the button showed, even if the balance or the video's readiness has
    // changed since.
    isValueRewardEnabled = ChooseLook(currentValueUpgradeCost, valueButtonMoneyIconAndText, valueButtonRewardIconAndText);
    isResellerRewardEnabled =
        ChooseLook(currentResellerUpgradeCost, resellerButtonMoneyIconAndText, resellerButtonRewardIconAndText);
    if (eng::Button* b = valueUpgradeButton.get()) b->SetInteractable(true);
    if (eng::Button* b = resellerPriceUpgradeButton.get()) b->SetInteractable(true);

    if (EconomyManager* economy = FromHub(&GameManager::economyManager)) economy->UpdateMoney();
}

void UpgradeController::UpgradeValueClicked() {
    eng::Haptics::Light();
    // The flag comes from the last refresh. If money has dropped since then, UpgradeValue still
    // refuses through SpendMoney.
    if (isValueRewardEnabled) {
        eng::Ref<UpgradeController> self(this);
        // The level is granted in the callback, not here, so opening the video alone changes
        // nothing in the save.
        AD::OpenVideo(kVideoKey, [self] {
            if (UpgradeController* me = self.get()) me->UpgradeValueRewarded();
        });
    } else {
        UpgradeValue();
    }
    // Recorded for the click itself, also when money was short or the video has not yet given its
    // reward.
    RecordUpgradeAnalytics("ValueUgradeClicked");
}

void UpgradeController::UpgradeResellerMultiplierClicked() {
    eng::Haptics::Light();
    if (isResellerRewardEnabled) {
        eng::Ref<UpgradeController> self(this);
        AD::OpenVideo(kVideoKey, [self] {
            if (UpgradeController* me = self.get()) me->UpgradeResellerMultiplierRewarded();
        });
    } else {
        UpgradeResellerMultiplier();
    }
    RecordUpgradeAnalytics("ResellUgradeClicked");
}

void UpgradeController::UpgradeValue() {
    // The cost of the level being bought, computed before the level grows.
    if (!SpendMoney(currentValueUpgradeCost)) {
        ShowTip();
        return;
    }
    // The level must be saved before InitializeButtons, which reads it back from the store, and
    // UpdatePlayer must come after both, or the player would get the worth of the old level.
    PrefStore::SetInt(kValueLevelKey, SavedLevel(kValueLevelKey) + 1);
    InitializeButtons(true);
    UpdatePlayer();
}

// The same steps as the paid path without SpendMoney, so currentValueUpgradeCost plays no part.
void UpgradeController::UpgradeValueRewarded() {
    PrefStore::SetInt(kValueLevelKey, SavedLevel(kValueLevelKey) + 1);
    InitializeButtons(true);
    UpdatePlayer();
}

void UpgradeController::UpgradeResellerMultiplier() {
    if (!SpendMoney(currentResellerUpgradeCost)) {
        ShowTip();
        return;
    }
    // UpdatePlayer is not needed here: the resale level changes the multiplier and its cost, while
    // the run's worth depends on the value level alone.
    PrefStore::SetInt(kResellerLevelKey, SavedLevel(kResellerLevelKey) + 1);
    InitializeButtons(true);
}

void UpgradeController::UpgradeResellerMultiplierRewarded() {
    PrefStore::SetInt(kResellerLevelKey, SavedLevel(kResellerLevelKey) + 1);
    InitializeButtons(true);
}

void UpgradeController::HideButtonGroup() {
    if (eng::CanvasGroup* group = buttonCanvasGroup.get()) {
        eng::UITween::Fade(*group, 0, kFadeSeconds);
        // Clicks are refused from the start of the fade, not from its end.
        group->SetInteractable(false);
    }
}

void UpgradeController::RecordUpgradeAnalytics(const std::string& initialString) {
    eng::MediationSdk::Get().DesignEvent(initialString + ":" + LevelTag(), 0.0f);
}

// ---- the player ---------------------------------------------------------------------------------

void UpgradeController::UpdatePlayer() { SetPlayerWorth(currentValue); }

// Doubles the argument and leaves currentValue alone, so a second call sets the same doubled
// worth, not four times the value, and UpdatePlayer returns to the single one.
void UpgradeController::UpdateDoubleWorthPlayer() { SetPlayerWorth(currentValue * 2); }

void UpgradeController::SetPlayerWorth(float worth) {
    PlayerController* player = FromHub(&GameManager::playerControllerReference);
    if (!player) return;
    player->totalWorth = worth;
    player->UpdateValueImmidiate();
    // The worth is read back from the player, so the model follows whatever totalWorth holds after
    // UpdateValueImmidiate.
    if (AvatarController* avatar = player->avatarReference.get()) avatar->SelectModelIndex(player->totalWorth);
}

// ---- fields -------------------------------------------------------------------------------------

void UpgradeController::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "buttonCanvasGroup", buttonCanvasGroup);
    eng::Field(v, "valueUpgradeButton", valueUpgradeButton);
    eng::Field(v, "valueAmountText", valueAmountText);
    eng::Field(v, "valueUpgradePriceText", valueUpgradePriceText);
    eng::Field(v, "valueLevelText", valueLevelText);
    eng::Field(v, "valueUpgradeStartingPrice", valueUpgradeStartingPrice);
    eng::Field(v, "valueUpgradePriceIncreaseMultiplier", valueUpgradePriceIncreaseMultiplier);
    eng::Field(v, "initialValueGiven", initialValueGiven);
    eng::Field(v, "valueButtonMoneyIconAndText", valueButtonMoneyIconAndText);
    eng::Field(v, "valueButtonRewardIconAndText", valueButtonRewardIconAndText);
    eng::Field(v, "resellerPriceUpgradeButton", resellerPriceUpgradeButton);
    eng::Field(v, "resellerAmountText", resellerAmountText);
    eng::Field(v, "resellerPriceUpgradePriceText", resellerPriceUpgradePriceText);
    eng::Field(v, "resellerLevelText", resellerLevelText);
    eng::Field(v, "resellerPriceUpgradeStartingPrice", resellerPriceUpgradeStartingPrice);
    eng::Field(v, "resellerPriceUpgradeIncreaseMultiplier", resellerPriceUpgradeIncreaseMultiplier);
    eng::Field(v, "resellerMultiplierInitialAmount", resellerMultiplierInitialAmount);
    eng::Field(v, "resellerMultiplierIncreaseAmount", resellerMultiplierIncreaseAmount);
    eng::Field(v, "resellerButtonMoneyIconAndText", resellerButtonMoneyIconAndText);
    eng::Field(v, "resellerButtonRewardIconAndText", resellerButtonRewardIconAndText);
}

void UpgradeController::CheckRules(eng::RuleChecker& r) const {
    r.Require(valueUpgradeStartingPrice > 0, "valueUpgradeStartingPrice", "must be above 0");
    r.Require(resellerPriceUpgradeStartingPrice > 0, "resellerPriceUpgradeStartingPrice", "must be above 0");
    // A growth below 1 would make each further level cheaper than the one before it.
    r.Require(valueUpgradePriceIncreaseMultiplier >= 1, "valueUpgradePriceIncreaseMultiplier", "must be at least 1");
    r.Require(resellerPriceUpgradeIncreaseMultiplier >= 1, "resellerPriceUpgradeIncreaseMultiplier",
              "must be at least 1");
}

// The paid and rewarded grant steps are not registered here; they are reached through the click
// handlers.
void UpgradeController::Declare(eng::ComponentType<UpgradeController>& t) {
    t.Op("InitializeButtons", &UpgradeController::InitializeButtons)
        .Op("UpgradeValueClicked", &UpgradeController::UpgradeValueClicked)
        .Op("UpgradeResellerMultiplierClicked", &UpgradeController::UpgradeResellerMultiplierClicked)
        .Op("UpdatePlayer", &UpgradeController::UpdatePlayer)
        .Op("UpdateDoubleWorthPlayer", &UpgradeController::UpdateDoubleWorthPlayer)
        .Op("HideButtonGroup", &UpgradeController::HideButtonGroup);
}
