// The autoplay bot and the hall's video rings: on its second level it walks
// into the first ring still to be unlocked and the simulated SDK's watched
// video unlocks it; a failed video unlocks nothing and the bot walks on. Its
// first close-up view took it through the parts tutorial.
#include <gtest/gtest.h>

#include <string>

#include "app/autoplay_bot.h"
#include "core/pref_store.h"
#include "showroom/unlockable_item.h"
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

// A reward podium its video opened this session has its spend area moved out
// of reach, the area still counting what it lacked: the bot once walked for
// it on its third level until it gave up (a restart of the kill test that
// stopped by itself).
TEST_F(BotUnlockables, TheBotPaysIntoNoAreaOfAPodiumAVideoOpened) {
    OpenStore();
    PrefStore::DeleteAll();
    PrefStore::SetFloat("GlobalMoney", 50000);  // money to pay with on the third level
    Launch();
    for (UnlockableItem* item : world->FindObjectsOfType<UnlockableItem>()) item->UnlockObject();
    bot_ = &InstallAutoplayBot(*world, {.levels = 3, .advance = true, .shop = false, .out = nullptr, .stuck = &stuck_});
    for (int i = 0; i < static_cast<int>(240.0f * 3 / kDt) && !bot_->done(); ++i) Step();
    ASSERT_TRUE(bot_->done());
    std::string halls;
    for (const auto& r : bot_->results()) halls += r.hall + "\n";
    EXPECT_FALSE(stuck_) << halls;
    EXPECT_EQ(halls.find("paid"), std::string::npos) << halls;
    EXPECT_NE(halls.find("left by the exit"), std::string::npos) << halls;
}

}  // namespace
