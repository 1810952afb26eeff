// The bot's shopping on the start screen, through the real scenes and taps
// only: an upgrade its money covers, a part on a kept car every third level,
// and another owned glove in between, each named in its report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "customization/glove_selection_handler.h"
#include "platform/sdk_config.h"
#include "platform/world.h"
#include "support/game_fixture.h"

namespace {

class BotShop : public test::GameTest {
protected:
    // Plays one level from looping level `looping` with `money`, the bot
    // shopping; returns what it reported for that level.
    std::vector<std::string> PlayOneLevel(int looping, float money) {
        PrefStore::SetInt("LoopingLevels", looping);
        PrefStore::SetInt("CurrentLevel", looping);
        PrefStore::SetInt("MoneyGivenAtStart", 1);
        PrefStore::SetInt("TutorialCompleted", 1);
        PrefStore::SetInt("ShowroomTutorialCompleted", 1);  // the close-up's parts tutorial is over
        PrefStore::SetFloat("GlobalMoney", money);
        // The channel's own glove offer stays away: its video never pays.
        std::string error;
        const eng::SdkConfig config =
            eng::SdkConfig::Parse(R"({"channel":{"ads":{"not_ready":["skin_mfzs"]}}})", "test", &error);
        EXPECT_EQ(error, "");
        Launch(config);
        AutoplayBot& bot = InstallAutoplayBot(*world, {.levels = 1, .advance = false, .out = nullptr});
        EXPECT_TRUE(StepUntil([&] { return !bot.results().empty(); }, 150.0f)) << "the level did not end";
        return bot.results().empty() ? std::vector<std::string>{} : bot.results()[0].bought;
    }
    static bool Has(const std::vector<std::string>& done, const std::string& what) {
        return std::find(done.begin(), done.end(), what) != done.end();
    }
    static std::string Joined(const std::vector<std::string>& done) {
        std::string s;
        for (const auto& d : done) s += "[" + d + "] ";
        return s;
    }
};

TEST_F(BotShop, UpgradesItsMoneyCoversAndAnotherOwnedGloveBetweenCarVisits) {
    struct Case {
        std::vector<int> owned;  // "GlovesActivated"
        int worn;
        float money;
        int expectGlove;  // -1: the panel stays shut
    };
    for (const Case& c : {Case{{1, 0, 1, 0, 1, 0}, 2, 0, 4}, Case{{1, 0, 1, 0, 0, 0}, 0, 1e6f, 2},
                          Case{{1, 0, 1, 0, 0, 0}, 2, 0, -1}, Case{{1, 0, 0, 0, 0, 0}, 0, 1e6f, -1}}) {
        const std::string what = "worn " + std::to_string(c.worn) + ", expected glove " + std::to_string(c.expectGlove);
        const size_t opened = AnalyticsCount("GloveSkinButtonClicked:level_2");
        OpenStore();
        PrefArrays::SetIntArray("GlovesActivated", c.owned);
        PrefStore::SetInt("SelectedGlove", c.worn);
        const auto done = PlayOneLevel(1, c.money);
        SCOPED_TRACE(what + ": " + Joined(done));
        if (c.expectGlove >= 0) {
            EXPECT_TRUE(Has(done, "put on glove " + std::to_string(c.expectGlove)));
            EXPECT_EQ(PrefStore::GetInt("SelectedGlove"), c.expectGlove);
            EXPECT_EQ(AnalyticsCount("GloveSkinButtonClicked:level_2"), opened + 1) << "opened by its button";
        } else {
            EXPECT_EQ(PrefStore::GetInt("SelectedGlove"), c.worn);
            EXPECT_EQ(AnalyticsCount("GloveSkinButtonClicked:level_2"), opened);
        }
        EXPECT_FALSE(world->Find("UI/GloveSelection")->GetComponent<GloveSelectionHandler>()->selectionPanel->activeSelf())
            << "closed again";
        // Rich, it buys both upgrades (and more); poor, none.
        EXPECT_EQ(Has(done, "bought value lvl 2"), c.money > 0);
        EXPECT_EQ(Has(done, "bought resale lvl 2"), c.money > 0);
        EXPECT_EQ(PrefStore::GetInt("ValueUpgradeLevel") > 0, c.money > 0);
        Close();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}

TEST_F(BotShop, PutsTheCheapestPartItCanPayForOnAKeptCarEveryThirdLevel) {
    OpenStore();
    PrefArrays::SetStringArray("CarList", {"3;-999;-1;-1;-1"});
    const auto done = PlayOneLevel(3, 1e6f);
    SCOPED_TRACE(Joined(done));
    // The first visit looks at rims; the cheapest one is rim 0, which the
    // car then wears; upgrades come after the visit.
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done[0], "bought rim 0");
    EXPECT_EQ(PrefArrays::GetStringArray("CarList").at(0), "3;-999;0;-1;-1");
    EXPECT_EQ(PrefStore::GetInt("Rim_0"), 1);
    eng::GameObject* view = world->Find("UI/ShowroomView/CustomizationCanvas");
    EXPECT_FALSE(view && view->activeInHierarchy()) << "the close-up view is closed again";
}

}  // namespace
