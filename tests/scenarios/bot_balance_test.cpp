// The proof that the runner content is balanced: the autoplay bot, a
// careful player that takes the better side of every gate it can read,
// plays every regular and every bonus level of both economy variants, and
// its final worth lands in a stated band around the level's target value.
//
// The target is the level's average value (the population aims the good
// sides at it); on a teaser level the last two gates show the teased car and
// take it away again, so the target is the share of the average that the
// other gates carry. The band: from 25 % below to 60 % above the target.
// Below, only a wrong guess at a wild card leads; above, a lucky run of
// factors. tools/gen_content.py --report simulates the same play over many
// draws per level and checks every draw against this band.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/registration.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/event_log.h"
#include "platform/sdk_config.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/world.h"
#include "runner/gate.h"
#include "runner/player_controller.h"

namespace {

namespace fs = std::filesystem;

constexpr float kBandLow = 0.75f;
constexpr float kBandHigh = 1.6f;
constexpr float kDt = 1.0f / 60;

class BotBalance : public ::testing::TestWithParam<int> {
protected:
    BotBalance() {
        std::string tmpl = (fs::temp_directory_path() / "bot_balance_XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        RegisterAllComponents();
    }
    ~BotBalance() override {
        world_.reset();
        eng::SetCurrentStore(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Launch(int variant) {
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
        ASSERT_NE(eng::CurrentStore(), nullptr) << error;
        eng::SdkConfig sdk;
        sdk.mediation.remote["I_LEVEL_SET_VARIANT"] = static_cast<long long>(variant);
        world_ = std::make_unique<eng::World>();
        world_->random().Seed(7);
        eng::InstallEngineServices(*world_, sdk, &log_);
        ASSERT_TRUE(world_->LoadSceneNow(0));
        for (int i = 0; i < 5; ++i) world_->Step(kDt);
        ASSERT_TRUE(GameManager::instance);
        bot_ = &InstallAutoplayBot(*world_, {.advance = false, .shop = false, .out = nullptr});
    }

    // Steps until the bot has finished one more level; false after two
    // minutes of game time.
    bool PlayOne() {
        const size_t before = bot_->results().size();
        for (int frame = 0; frame < 60 * 120; ++frame) {
            world_->Step(kDt);
            if (bot_->results().size() > before) return true;
        }
        return false;
    }

    void Check(const AutoplayBot::Result& r) {
        ASSERT_GT(r.gateCount, 2) << r.levelName;
        const float target = r.teaser ? r.averageLevelValue * static_cast<float>(r.gateCount - 2) / static_cast<float>(r.gateCount)
                                      : r.averageLevelValue;
        ASSERT_GT(target, 0) << r.levelName;
        const float share = r.finalWorth / target;
        EXPECT_GE(share, kBandLow) << r.levelName << ": worth " << r.finalWorth << " for a target of " << target;
        EXPECT_LE(share, kBandHigh) << r.levelName << ": worth " << r.finalWorth << " for a target of " << target;
        // Every obstacle row leaves a lane free, and a careful player takes it.
        EXPECT_EQ(r.obstaclesHit, 0) << r.levelName;
    }

    LevelManager& levels() { return *GameManager::instance->levelManager; }

    fs::path dir_;
    eng::EventLog log_;
    std::unique_ptr<eng::World> world_;
    AutoplayBot* bot_ = nullptr;
};

TEST_P(BotBalance, EveryLevelEndsNearItsTarget) {
    Launch(GetParam());
    const int regular = static_cast<int>(levels().levelList.size());
    ASSERT_GE(regular, 12);
    ASSERT_GE(levels().bonusLevelList.size(), 3u);
    float lastTarget = 0;
    for (int i = 0; i < regular; ++i) {
        SCOPED_TRACE("regular level index " + std::to_string(i));
        PrefStore::SetInt("CurrentLevel", i);
        levels().LoadFromStart();
        ASSERT_TRUE(PlayOne());
        const AutoplayBot::Result& r = bot_->results().back();
        EXPECT_FALSE(r.bonus);
        Check(r);
        // The targets rise from level to level.
        EXPECT_GT(r.averageLevelValue, lastTarget) << r.levelName;
        lastTarget = r.averageLevelValue;
    }
    // Bonus levels play the row of the index at which they are offered:
    // every fifth advance.
    for (int b = 0; b < static_cast<int>(levels().bonusLevelList.size()); ++b)
        for (int row : {5, 10}) {
            SCOPED_TRACE("bonus level " + std::to_string(b) + " on row " + std::to_string(row));
            levels().currentLevelIndex = row;
            levels().LoadBonusLevel(b);
            ASSERT_TRUE(PlayOne());
            EXPECT_TRUE(bot_->results().back().bonus);
            Check(bot_->results().back());
        }
}

// The upgrade prices against the money a level brings: a bot that sells
// every car (at the plain price: no wheel video is to be had) and buys each
// upgrade it can pay for on the start screen buys
// one every one or two levels through the first round of twelve levels, and
// fewer once the levels loop and the earnings stop growing.
TEST_F(BotBalance, UpgradesComeEveryLevelOrTwoAtFirstAndMoreSlowlyLater) {
    std::string error;
    eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
    ASSERT_NE(eng::CurrentStore(), nullptr) << error;
    world_ = std::make_unique<eng::World>();
    world_->random().Seed(7);
    eng::SdkConfig sdk;
    sdk.channel.notReady.insert("rotary_mfzs");
    eng::InstallEngineServices(*world_, sdk, &log_);
    ASSERT_TRUE(world_->LoadSceneNow(0));
    constexpr int kLevels = 26;
    bot_ = &InstallAutoplayBot(*world_, {.levels = kLevels, .keep = false, .out = nullptr});
    for (int frame = 0; frame < 60 * 120 * kLevels && !bot_->done(); ++frame) world_->Step(kDt);
    ASSERT_TRUE(bot_->done());
    const auto& results = bot_->results();
    // Upgrades bought per level played, in order (bonus levels included).
    std::vector<size_t> bought;
    for (const auto& r : results)
        bought.push_back(static_cast<size_t>(std::count_if(r.bought.begin(), r.bought.end(), [](const std::string& b) {
            return b.find(" lvl ") != std::string::npos;
        })));
    std::string trace;
    for (size_t i = 0; i < results.size(); ++i)
        trace += "level " + std::to_string(results[i].levelNumber) + ": " + std::to_string(bought[i]) + "\n";
    SCOPED_TRACE(trace);
    const size_t half = results.size() / 2;
    size_t early = 0, late = 0;
    for (size_t i = 0; i < results.size(); ++i) (i < half ? early : late) += bought[i];
    // The first level has no upgrade buttons; from the second on no two
    // levels in a row of the first half go without a purchase.
    EXPECT_EQ(bought[0], 0u);
    for (size_t i = 1; i + 1 < half; ++i) EXPECT_GT(bought[i] + bought[i + 1], 0u) << "levels " << i + 1 << " and " << i + 2;
    // Not a shower of them either: about one a level.
    EXPECT_LE(early, half + 2);
    EXPECT_LT(late, early);
    EXPECT_GT(PrefStore::GetInt("ValueUpgradeLevel"), 2);
    EXPECT_GT(PrefStore::GetInt("ResellerUpgradeLevel"), 2);
}

// The bot plays by what the screen shows, so it must read every label and
// price tag the way the game writes them.
TEST(AutoplayBotReading, ReadsGateLabelsAndPriceTagsAsTheGameWritesThem) {
    for (float money : {0.0f, 800.0f, -900.0f, 1200.0f, -1550.0f, 23400.0f, 1250000.0f, -3000000.0f}) {
        AutoplayBot::Amount a;
        ASSERT_TRUE(AutoplayBot::ReadLabel(Gate::MoneyString(money), &a)) << Gate::MoneyString(money);
        EXPECT_FALSE(a.factor);
        EXPECT_NEAR(a.value, money, std::abs(money) * 0.005f) << Gate::MoneyString(money);
    }
    for (float factor : {2.0f, 1.5f, 1.25f, 1.0f, 0.5f, 0.25f}) {
        AutoplayBot::Amount a;
        ASSERT_TRUE(AutoplayBot::ReadLabel(Gate::MultiplicationAmount(factor), &a)) << Gate::MultiplicationAmount(factor);
        EXPECT_TRUE(a.factor);
        EXPECT_FLOAT_EQ(a.value, factor) << Gate::MultiplicationAmount(factor);
    }
    AutoplayBot::Amount a;
    for (const char* unreadable : {"? ? ?", "", "x", "+K", "abc"}) EXPECT_FALSE(AutoplayBot::ReadLabel(unreadable, &a)) << unreadable;
    for (float worth : {0.0f, 999.0f, 12500.0f, 340000.0f, 2000000.0f}) {
        float read = -1;
        ASSERT_TRUE(AutoplayBot::ReadWorth(PlayerController::FormatString(worth), &read)) << PlayerController::FormatString(worth);
        EXPECT_NEAR(read, worth, worth * 0.05f) << PlayerController::FormatString(worth);
    }
    // Money never takes the worth below 0; factors scale it.
    EXPECT_FLOAT_EQ(AutoplayBot::Apply(1000, {false, -1500}), 0);
    EXPECT_FLOAT_EQ(AutoplayBot::Apply(1000, {true, 0.5f}), 500);
}

INSTANTIATE_TEST_SUITE_P(EconomyVariants, BotBalance, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) { return "Variant" + std::to_string(info.param); });

}  // namespace
