// The channel's glove offer in the running game, beyond its basic cadence:
// both saved counters, the levels and the missing video that move neither,
// nothing to give when every glove is owned, the glove it picks from the
// saved flags and the flags it keeps, and the decline; the glove video
// badges on their own; and the offer panels' data rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/glove_button.h"
#include "channel/glove_unlock_panel.h"
#include "channel/net_serve.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/channel_sdk.h"
#include "platform/event_log.h"
#include "platform/sdk_config.h"
#include "platform/ui.h"
#include "support/game_fixture.h"
#include "support/world_fixture.h"
#include "ui/ui_manager.h"

namespace {

using Flags = std::vector<int>;
constexpr const char* kStart = "startLevel";
constexpr const char* kInterval = "interalLevel";
constexpr const char* kOwned = "GlovesActivated";
constexpr const char* kNot = "UI/GloveUnlockPanel/Card/NotBtn";
constexpr const char* kVideoBuy = "UI/GloveUnlockPanel/Card/VideoBuyBtn";

class GlovePanelTest : public test::GameTest {
protected:
    // The start screen of the second level, with `owned` saved (nothing when empty).
    void LaunchWith(const Flags& owned, const eng::SdkConfig& config = {}) {
        OpenStore();
        PrefStore::SetInt("LoopingLevels", 1);
        PrefStore::SetInt("CurrentLevel", 1);
        if (!owned.empty()) PrefArrays::SetIntArray(kOwned, owned);
        Launch(config);
        // Count from a clean slate, whatever the start screen counted.
        PrefStore::SetInt(kStart, 0);
        PrefStore::SetInt(kInterval, 0);
        panel().gameObject()->SetActive(false);
    }
    GloveUnlockPanel& panel() { return *hub().uiManager->gloveUnlockPanel; }
    // One opportunity at a level list index; whether the panel came up.
    bool Offered(int levelIndex) {
        hub().levelManager->currentLevelIndex = levelIndex;
        panel().gameObject()->SetActive(false);
        panel().ShowPanel();
        return panel().gameObject()->activeSelf();
    }
    static int Counter(const char* key) { return PrefStore::GetInt(key, 0); }
};

TEST_F(GlovePanelTest, BothCountersMoveOnlyAtQualifyingLevels) {
    LaunchWith({});
    std::vector<bool> shown;
    for (int level = 1; shown.size() < 6; ++level) {
        if (level % 5 == 0) {
            // A multiple of 5 inside the run of opportunities counts for nothing.
            const int start = Counter(kStart);
            const int interval = Counter(kInterval);
            EXPECT_FALSE(Offered(level)) << level;
            EXPECT_EQ(Counter(kStart), start) << level;
            EXPECT_EQ(Counter(kInterval), interval) << level;
            continue;
        }
        shown.push_back(Offered(level));
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(Counter(kStart), 6);
    EXPECT_EQ(Counter(kInterval), 4) << "the opportunities after the second";
    EXPECT_FALSE(Offered(0)) << "level index 0 is a multiple of 5";
    EXPECT_EQ(Counter(kStart), 6);
    EXPECT_EQ(Counter(kInterval), 4);
}

TEST_F(GlovePanelTest, NoVideoMovesNoCounterAndAllGlovesOwnedShowsNothing) {
    eng::SdkConfig config;
    config.channel.notReady = {std::string(GloveUnlockPanel::kVideoKey)};
    LaunchWith({}, config);
    for (int level : {1, 2, 3}) EXPECT_FALSE(Offered(level)) << level;
    EXPECT_EQ(Counter(kStart), 0);
    EXPECT_EQ(Counter(kInterval), 0);
    Close();

    LaunchWith({1, 1, 1, 1, 1, 1});
    EXPECT_FALSE(Offered(1));
    EXPECT_FALSE(Offered(2)) << "the second opportunity, but nothing left to give";
    EXPECT_EQ(panel().gloveID, -1);
    EXPECT_EQ(Counter(kStart), 2);
    EXPECT_EQ(PrefArrays::GetIntArray(kOwned), (Flags{1, 1, 1, 1, 1, 1}));
}

TEST_F(GlovePanelTest, GivesTheFirstGloveNotOwnedAndKeepsEverySavedFlag) {
    // Saved longer than the panel's six gloves: the extra entry outlives the grant.
    LaunchWith({1, 1, 0, 0, 1, 0, 1});
    Offered(1);
    ASSERT_TRUE(Offered(2));
    EXPECT_EQ(panel().gloveID, 2);
    EXPECT_EQ(panel().GloveImage->color(), panel().GloveIconColors.at(2)) << "the offered glove's picture";

    ASSERT_TRUE(Press(kVideoBuy));
    ASSERT_TRUE(StepUntil([&] { return !panel().gameObject()->activeSelf(); }, 3));
    EXPECT_EQ(PrefArrays::GetIntArray(kOwned), (Flags{1, 1, 1, 0, 1, 0, 1}));
    EXPECT_EQ(PrefStore::GetInt("SelectedGlove"), 2);
}

TEST_F(GlovePanelTest, DeclineShowsTheBackPlaqueAndGivesNothing) {
    LaunchWith({});
    Offered(1);
    ASSERT_TRUE(Offered(2));
    StepSeconds(2.1f);
    events.Clear();
    ASSERT_TRUE(Press(kNot));
    Step(3);
    EXPECT_FALSE(panel().gameObject()->activeSelf());
    const eng::LoggedEvent* plaque = events.Last(eng::EventSink::Ad, "open_ad");
    ASSERT_NE(plaque, nullptr);
    EXPECT_EQ(plaque->position, "back");
    EXPECT_FALSE(PrefStore::HasKey(kOwned));
    EXPECT_EQ(PrefStore::GetInt("SelectedGlove"), 0);
}

// A glove card's video badge: the GloveButton sits on the card, which stays
// for choosing the glove; its badge (AdButton) is what follows the video.
class GloveButtonTest : public test::WorldTest {
protected:
    GloveButtonTest() {
        NetServe::Reset();
        eng::InstallUI(world);
        eng::InstallSdks(world, {}, &log);
        sim = world.GetService<eng::SimChannelSdk>();
    }
    ~GloveButtonTest() override { NetServe::Reset(); }
    void SetReady(bool ready) {
        if (ready) sim->config().notReady.erase("skin_mfzs");
        else sim->config().notReady.insert("skin_mfzs");
    }
    eng::GameObject* LoadCard(int gloveId) {
        return Load(R"({ "objects": [ { "name": "Glove", "components": [ { "type": "GloveButton", "GloveId": )" +
                    std::to_string(gloveId) + R"(, "AdButton": { "ref": "Glove/Badge" }, "CloseObj": [ { "ref": "Glove/Badge/Icon" } ] } ],
                 "children": [ { "name": "Badge", "children": [ { "name": "Icon" } ] } ] } ] })")[0];
    }
    static bool Shown(eng::GameObject* card, const char* path) {
        return card->transform().Find(path)->gameObject()->activeSelf();
    }
    eng::EventLog log;
    eng::SimChannelSdk* sim = nullptr;
};

TEST_F(GloveButtonTest, ALockedGlovesBadgeFollowsItsVideoAtEveryTenSecondCheck) {
    eng::GameObject* card = LoadCard(3);
    Step(2);
    EXPECT_TRUE(Shown(card, "Badge"));
    SetReady(false);
    StepSeconds(9.9f, 0.1f);
    EXPECT_TRUE(Shown(card, "Badge")) << "no check before 10 s";
    StepSeconds(0.2f, 0.1f);
    EXPECT_FALSE(Shown(card, "Badge"));
    EXPECT_TRUE(card->activeSelf()) << "the card itself stays";
    SetReady(true);
    StepSeconds(9.7f, 0.1f);
    EXPECT_FALSE(Shown(card, "Badge"));
    StepSeconds(0.5f, 0.1f);
    EXPECT_TRUE(Shown(card, "Badge"));
}

TEST_F(GloveButtonTest, AnOwnedGloveIsLeftAloneAndOfflineOrIconsOffHideTheirParts) {
    // Glove 0 is owned from the start: no checks even with no video.
    SetReady(false);
    eng::GameObject* owned = LoadCard(0);
    StepSeconds(11, 0.1f);
    EXPECT_TRUE(owned->GetComponent<GloveButton>()->NotCheck);
    EXPECT_TRUE(Shown(owned, "Badge"));
    world.Destroy(owned);
    SetReady(true);
    Step();

    NetServe::isHaveNet = false;
    eng::GameObject* offline = LoadCard(2);
    Step();
    EXPECT_FALSE(Shown(offline, "Badge"));
    world.Destroy(offline);
    Step();

    NetServe::isHaveNet = true;
    NetServe::isVideoIconShow = false;
    eng::GameObject* noIcons = LoadCard(2);
    Step();
    EXPECT_TRUE(Shown(noIcons, "Badge"));
    EXPECT_FALSE(Shown(noIcons, "Badge/Icon"));
}

class PanelRules : public test::WorldTest {
protected:
    PanelRules() { eng::InstallUI(world); }
};

TEST_F(PanelRules, OfferPanelsWithoutTheirButtonsAreRefused) {
    struct Case {
        const char* components;
        const char* field;
    } cases[] = {
        {R"({ "type": "GloveUnlockPanel", "NotBtn": { "ref": "Panel/B" } })", "VideoBuyBtn"},
        {R"({ "type": "GloveUnlockPanel", "VideoBuyBtn": { "ref": "Panel/B" } })", "NotBtn"},
        {R"({ "type": "CollectorPanel", "VideoBuyBtn": { "ref": "Panel/B" }, "NotBtn": { "ref": "Panel/B" } })",
         "CarModelParent"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(std::string(R"({ "objects": [ { "name": "Panel", "components": [ )") +
                                            c.components +
                                            R"( ], "children": [ { "name": "B", "components": [ { "type": "Button" } ] } ] } ] })");
        EXPECT_NE(error.find(c.field), std::string::npos) << c.field << ": " << error;
    }
}

}  // namespace
