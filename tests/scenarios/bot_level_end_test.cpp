// The autoplay bot through whole levels: the run, the level end's decision
// pressed on the screen, and the next level, on the real scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "support/game_fixture.h"

namespace {

class BotLevelEnd : public test::GameTest {
protected:
    // Plays `levels` levels with the bot; fails when it does not finish. It
    // buys no upgrades, so that the money it ends with is the level end's.
    const std::vector<AutoplayBot::Result>& Play(int levels, const eng::SdkConfig& config = {}) {
        Launch(config);
        bot_ = &InstallAutoplayBot(*world, {.levels = levels, .shop = false, .out = nullptr, .stuck = &stuck_});
        EXPECT_TRUE(StepUntil([&] { return bot_->done(); }, 240.0f * static_cast<float>(levels)));
        EXPECT_FALSE(stuck_);
        return bot_->results();
    }

    AutoplayBot* bot_ = nullptr;
    bool stuck_ = false;
};

TEST_F(BotLevelEnd, KeepsWhileTheShowroomHasRoomAndTheNetWorthIsTheSumOfTheKeptCars) {
    const auto& results = Play(3);
    ASSERT_EQ(results.size(), 3u);
    float kept = 0;
    int keptCount = 0;
    for (const auto& r : results) {
        ASSERT_FALSE(r.decision.empty()) << "level " << r.levelNumber;
        if (r.decision.rfind("kept", 0) == 0) kept += r.finalWorth, ++keptCount;
        EXPECT_FLOAT_EQ(r.netWorthAfter, kept) << "level " << r.levelNumber;
    }
    EXPECT_EQ(results[0].decision, "kept");
    EXPECT_EQ(static_cast<int>(PrefArrays::GetStringArray("CarList").size()), keptCount);
    EXPECT_EQ(PrefStore::GetInt("LoopingLevels"), 3);
}

TEST_F(BotLevelEnd, SellsWhatItAlreadyOwnsAndSpinsWhenTheVideoIsReady) {
    // Every model in every paint is already in the roster: each level sells.
    OpenStore();
    std::vector<std::string> roster;
    for (int model = 0; model < 30; ++model)
        for (int colour = -1; colour < 10; ++colour)
            roster.push_back(std::to_string(model) + ";" + std::to_string(colour < 0 ? -999 : colour) + ";-1;-1;-1");
    PrefArrays::SetStringArray("CarList", roster);

    struct Case {
        const char* ads;       // the channel's answer for the wheel's video
        const char* decision;  // what the bot then did
    };
    for (const Case& c : {Case{"{}", "sold with the wheel"},
                          Case{R"({"results":{"rotary_mfzs":"failed"}})", "sold"},
                          Case{R"({"not_ready":["rotary_mfzs"]})", "sold"}}) {
        SCOPED_TRACE(c.ads);
        std::string error;
        const eng::SdkConfig config =
            eng::SdkConfig::Parse(std::string(R"({"channel":{"ads":)") + c.ads + "}}", "test", &error);
        ASSERT_EQ(error, "");
        const float moneyBefore = PrefStore::GetFloat("GlobalMoney");
        const auto& results = Play(1, config);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].decision, c.decision);
        EXPECT_GT(results[0].moneyAfter, moneyBefore);
        EXPECT_FLOAT_EQ(results[0].netWorthAfter, 0);
        Close();
        OpenStore();
    }
}

}  // namespace
