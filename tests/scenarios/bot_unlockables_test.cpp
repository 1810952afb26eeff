// The autoplay bot and the hall's video rings: on its second level it walks
// into the first ring still to be unlocked and the simulated SDK's watched
// video unlocks it; a failed video unlocks nothing and the bot walks on. Its
// first close-up view took it through the parts tutorial.
#include <gtest/gtest.h>

#include <string>

#include "app/autoplay_bot.h"
#include "core/pref_store.h"
#include "support/game_fixture.h"

namespace {

class BotUnlockables : public test::GameTest {
protected:
    void PlayLevels(int levels) {
        bot_ = &InstallAutoplayBot(*world, {.levels = levels, .advance = true, .out = nullptr, .stuck = &stuck_});
        for (int i = 0; i < static_cast<int>(240.0f * levels / kDt) && !bot_->done(); ++i) Step();
        ASSERT_TRUE(bot_->done());
        ASSERT_FALSE(stuck_);
    }
    AutoplayBot* bot_ = nullptr;
    bool stuck_ = false;
};

TEST_F(BotUnlockables, TheBotWatchesARingsVideoOnItsSecondLevel) {
    struct Case {
        eng::AdResult result;
        const char* outcome;
        int saved;
    };
    for (const Case& c : {Case{eng::AdResult::Success, "unlocked", 1}, Case{eng::AdResult::Failed, "still locked", 0}}) {
        SCOPED_TRACE(c.outcome);
        eng::SdkConfig config;
        config.channel.results["dj_mfzs"] = c.result;
        OpenStore();
        PrefStore::DeleteAll();  // each case from a first start
        Launch(config);
        PlayLevels(2);
        ASSERT_EQ(bot_->results().size(), 2u);
        EXPECT_NE(bot_->results()[1].hall.find(std::string("watched a video at FurnitureSofa (") + c.outcome + ")"),
                  std::string::npos)
            << bot_->results()[1].hall;
        EXPECT_EQ(PrefStore::GetInt("Cosmetics_FurnitureSofa"), c.saved);
        EXPECT_EQ(PrefStore::GetInt("ShowroomTutorialCompleted"), 1) << "its first close-up went through the tutorial";
        Close();
    }
}

}  // namespace
