// The start screen's upgrades in the running game: prices and labels over
// levels and value scales, the money and video looks, buying with money or
// by video, the tip, the resale multiplier in a sale, and the run's
// starting worth with the model the avatar holds for it.
#include <gtest/gtest.h>

#include <string>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "customization/upgrade_controller.h"
#include "platform/sdk_config.h"
#include "platform/ui.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

constexpr const char* kValue = "UI/UpgradeCanvas/ValueButton";
constexpr const char* kResale = "UI/UpgradeCanvas/ResaleButton";

// Runs the whole game over a prepared store: LaunchWith saves levels and money and then starts the
// game, and the accessors reach the running parts through hub(), so a test calls them after a
// launch. A test that loops over cases ends each pass with Close, because the next LaunchWith
// opens the store again.
class UpgradeTest : public test::GameTest {
protected:
    // The second level (upgrade buttons shown) with saved levels and money.
    void LaunchWith(int valueLevel, int resaleLevel, float money, const std::string& sdkJson = "{}") {
        OpenStore();
        PrefStore::SetInt("LoopingLevels", 1);
        PrefStore::SetInt("CurrentLevel", 1);
        // Marks the starting money as already given. The tests compare exact balances, down to 0,
        // so no grant may come on top of the amount saved next.
        PrefStore::SetInt("MoneyGivenAtStart", 1);
        PrefStore::SetFloat("GlobalMoney", money);
        PrefStore::SetInt(UpgradeController::kValueLevelKey, valueLevel);
        PrefStore::SetInt(UpgradeController::kResellerLevelKey, resaleLevel);
        std::string error;
        const eng::SdkConfig config = eng::SdkConfig::Parse(sdkJson, "test", &error);
        // Unreadable JSON ends the helper here, before the game starts. ASSERT_EQ returns from
        // this helper, not from the test that called it.
        ASSERT_EQ(error, "");
        Launch(config);
    }
    UpgradeController& upgrades() { return *hub().upgradeController; }
    PlayerController& player() { return *hub().playerControllerReference; }
    // Gives a marker with the path when the object or its Text is missing, so a wrong path can be
    // read in the failed comparison.
    std::string TextAt(const std::string& path) {
        eng::GameObject* g = world->Find(path);
        eng::Text* t = g ? g->GetComponent<eng::Text>() : nullptr;
        return t ? t->text() : "(no text at " + path + ")";
    }
    // Counts an object under a hidden parent as hidden, and a path that finds nothing as well.
    bool Shown(const std::string& path) {
        eng::GameObject* g = world->Find(path);
        return g && g->activeInHierarchy();
    }
    float Money() { return hub().economyManager->GlobalMoney(); }
};

// A price is start times growth to the power of the saved level, times the remote scale: at level
// 2 and scale 3 the value price is 100 * 1.5 * 1.5 * 3 = 675. The starting worth takes the scale
// too, 1,000 * 2 * 3 = 6,000, while the resale multiplier does not and stays 1 + 0.25 * 2 = 1.5.
TEST_F(UpgradeTest, PricesGrowGeometricallyAndScaleWithTheValueScale) {
    struct Case {
        int level, scale;
        float valueCost, startingWorth, resaleCost, multiplier;
        const char* levelLabel;
        const char* multiplierLabel;
    };
    // Starting prices 100 (value) and 200 (resale), growth 1.5 and 2,
    // 1,000 of worth per value level, x1 + 0.25 per resale level.
    for (const Case& c : {Case{0, 1, 100, 0, 200, 1.0f, "lvl 1", "x1.00"},
                          Case{2, 1, 225, 2000, 800, 1.5f, "lvl 3", "x1.50"},
                          Case{3, 1, 337.5f, 3000, 1600, 1.75f, "lvl 4", "x1.75"},
                          Case{2, 3, 675, 6000, 2400, 1.5f, "lvl 3", "x1.50"}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " scale " + std::to_string(c.scale));
        LaunchWith(c.level, c.level, 0,
                   R"({"mediation":{"remote":{"I_CAR_VALUE_MULTIPLIER":)" + std::to_string(c.scale) + "}}}");
        UpgradeController& u = upgrades();
        // The figures are replaced after the launch, so the expected numbers do not hang on those
        // the game comes with. InitializeButtons then has to run again to work out costs, worth
        // and labels from them.
        u.valueUpgradeStartingPrice = 100;
        u.valueUpgradePriceIncreaseMultiplier = 1.5f;
        u.initialValueGiven = 1000;
        u.resellerPriceUpgradeStartingPrice = 200;
        u.resellerPriceUpgradeIncreaseMultiplier = 2;
        u.resellerMultiplierInitialAmount = 1;
        u.resellerMultiplierIncreaseAmount = 0.25f;
        u.InitializeButtons(false);
        EXPECT_FLOAT_EQ(u.currentValueUpgradeCost, c.valueCost);
        EXPECT_FLOAT_EQ(u.currentValue, c.startingWorth);
        EXPECT_FLOAT_EQ(u.currentResellerUpgradeCost, c.resaleCost);
        EXPECT_FLOAT_EQ(u.currentResellerMultiplier, c.multiplier);
        EXPECT_EQ(TextAt(std::string(kValue) + "/LevelText"), c.levelLabel);
        EXPECT_EQ(TextAt(std::string(kResale) + "/LevelText"), c.levelLabel);
        EXPECT_EQ(TextAt(std::string(kResale) + "/AmountText"), c.multiplierLabel);
        EXPECT_EQ(u.valueUpgradePriceText->text(), EconomyManager::FormatString(c.valueCost));
        Close();
    }
}

TEST_F(UpgradeTest, TheButtonsOfferTheVideoOnlyWhenMoneyIsShortAndAVideoIsReadyOnline) {
    struct Case {
        const char* sdk;
        float money;
        bool video;
    };
    // The first case meets the three conditions for the video look; the others take away one
    // apiece: the shortage of money, the network, the ready video. With money 0 and no video the
    // button falls back to the money look, although the upgrade cannot be paid.
    for (const Case& c : {Case{"{}", 0, true}, Case{"{}", 1e7f, false},
                          Case{R"({"channel":{"network":false}})", 0, false},
                          Case{R"({"channel":{"ads":{"not_ready":["upgrade_dj_mfzs"]}}})", 0, false}}) {
        SCOPED_TRACE(std::string(c.sdk) + " money " + std::to_string(c.money));
        LaunchWith(0, 0, c.money, c.sdk);
        for (const char* b : {kValue, kResale}) {
            EXPECT_EQ(Shown(std::string(b) + "/RewardLook"), c.video) << b;
            EXPECT_EQ(Shown(std::string(b) + "/MoneyLook"), !c.video) << b;
        }
        EXPECT_EQ(upgrades().isValueRewardEnabled, c.video);
        EXPECT_EQ(upgrades().isResellerRewardEnabled, c.video);
        Close();
    }
}

TEST_F(UpgradeTest, BuyingTheValueUpgradeChangesTheWorthAndTheHeldModelAtOnce) {
    LaunchWith(5, 0, 1e6f);
    UpgradeController& u = upgrades();
    // After the first level the buttons fade in with each level.
    EXPECT_LT(u.buttonCanvasGroup->alpha(), 1.0f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(u.buttonCanvasGroup->alpha(), 1.0f);
    ASSERT_FLOAT_EQ(player().totalWorth, u.currentValue);
    // Read before the press, because a purchase raises the level that the price is worked out
    // from.
    const float cost = u.currentValueUpgradeCost;
    ASSERT_TRUE(Press(kValue));
    EXPECT_EQ(PrefStore::GetInt(UpgradeController::kValueLevelKey), 6);
    EXPECT_FLOAT_EQ(Money(), 1e6f - cost);
    EXPECT_FLOAT_EQ(player().totalWorth, u.ValueAt(6, 1));
    EXPECT_EQ(player().totalWorthText->text(), PlayerController::FormatString(u.ValueAt(6, 1)));
    EXPECT_EQ(AnalyticsCount("ValueUgradeClicked:level_2"), 1u);
    // 6,000 is the second worth band: held model 2, car 1.
    StepSeconds(0.5f);
    AvatarController* avatar = player().avatarReference.get();
    EXPECT_EQ(avatar->currentCarModelIndex, 1);
    EXPECT_EQ(avatar->currentModelIndex, 2);
    // The new model must replace the others, not show beside them: held model 2 is on and model 0
    // off.
    EXPECT_TRUE(avatar->wheelModels[2]->activeSelf());
    EXPECT_FALSE(avatar->wheelModels[0]->activeSelf());
}

TEST_F(UpgradeTest, TheFadeInEndsWhenTheButtonsAreHiddenMeanwhile) {
    for (const bool showroom : {true, false}) {
        SCOPED_TRACE(showroom);
        LaunchWith(0, 0, 0);
        if (showroom) hub().uiManager->DisableUpgradeCanvas();  // entering the hall
        else hub().uiManager->FadeOutUpgradeButtons();           // a run starts
        // One second outlasts the fade-in, which the test above finds complete after half a
        // second. A fade left running would bring alpha back up over the hidden buttons.
        StepSeconds(1);
        EXPECT_FLOAT_EQ(upgrades().buttonCanvasGroup->alpha(), 0);
        Close();
    }
}

TEST_F(UpgradeTest, ARunStartsAtTheUpgradedWorthHoldingItsModel) {
    LaunchWith(6, 0, 0);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(player().totalWorth, 6000);
    AvatarController* avatar = player().avatarReference.get();
    EXPECT_EQ(avatar->currentCarModelIndex, 1);
    EXPECT_EQ(avatar->currentModelIndex, 2);
    EXPECT_TRUE(avatar->wheelModels[2]->activeSelf());
    // The doubled start by video.
    upgrades().UpdateDoubleWorthPlayer();
    // Twice 6,000. The avatar's car follows within the same call, with no frame stepped in
    // between.
    EXPECT_FLOAT_EQ(player().totalWorth, 12000);
    EXPECT_EQ(avatar->currentCarModelIndex, 2);
}

TEST_F(UpgradeTest, WithoutNetworkShortMoneyShowsTheTipAndChangesNothing) {
    // Money 10 is short of either price and the missing network rules out the video, so a press
    // has nothing left but the tip.
    LaunchWith(0, 0, 10, R"({"channel":{"network":false}})");
    for (const char* b : {kValue, kResale}) {
        ASSERT_TRUE(Press(b));
        EXPECT_TRUE(Shown("UI/Effects/TipHolder/UiTips"));
        EXPECT_EQ(TextAt("UI/Effects/TipHolder/UiTips/TipText"), "钱币不足");
    }
    EXPECT_FLOAT_EQ(Money(), 10);
    EXPECT_EQ(PrefStore::GetInt(UpgradeController::kValueLevelKey), 0);
    EXPECT_EQ(PrefStore::GetInt(UpgradeController::kResellerLevelKey), 0);
    EXPECT_EQ(AnalyticsCount("ResellUgradeClicked:level_2"), 1u);
}

TEST_F(UpgradeTest, TheVideoGivesALevelFreeOnlyWhenItPays) {
    for (const bool pays : {true, false}) {
        SCOPED_TRACE(pays);
        LaunchWith(0, 0, 0, pays ? "{}" : R"({"channel":{"ads":{"results":{"upgrade_dj_mfzs":"failed"}}}})");
        ASSERT_TRUE(Press(kResale));
        StepSeconds(1);
        // The balance starts at 0 and must stay there in both passes: a video that pays raises the
        // level without a charge, and a failed one leaves the level alone too.
        EXPECT_EQ(PrefStore::GetInt(UpgradeController::kResellerLevelKey), pays ? 1 : 0);
        EXPECT_FLOAT_EQ(Money(), 0);
        Close();
    }
}

TEST_F(UpgradeTest, ASalePaysTheWorthTimesTheResaleMultiplier) {
    LaunchWith(0, 3, 0);
    UpgradeController& u = upgrades();
    u.resellerMultiplierInitialAmount = 1;
    u.resellerMultiplierIncreaseAmount = 0.25f;
    u.InitializeButtons(false);
    ASSERT_EQ(TextAt(std::string(kResale) + "/AmountText"), "x1.75");
    // Value level 0 gives a starting worth of 0, so the worth is set by hand. With resale level 3
    // the multiplier is 1 + 3 * 0.25 = 1.75, and 10,000 * 1.75 = 17,500.
    player().totalWorth = 10000;
    hub().uiManager->NoThanksSellButtonClicked();
    EXPECT_FLOAT_EQ(Money(), 17500);
}

}  // namespace
