// The channel's glove offer in the running game: its cadence over the
// qualifying opportunities, the levels and the missing video that move no
// counter, the glove it picks from the saved flags, the grant and the
// decline; a locked glove's video button on its own; and the offer panels'
// data rules.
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
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"
#include "support/game_fixture.h"
#include "support/world_fixture.h"
#include "ui/ui_manager.h"

namespace {

class GlovePanelTest : public test::GameTest {
protected:
    void LaunchWith(const std::vector<int>& owned, const eng::SdkConfig& config = {}) {
        OpenStore();
        if (!owned.empty()) PrefArrays::SetIntArray(GloveUnlockPanel::kOwnedKey, owned);
        Launch(config);
        // Start counting from a clean slate, whatever the start screen counted.
        PrefStore::SetInt(GloveUnlockPanel::kStartLevelKey, 0);
        PrefStore::SetInt(GloveUnlockPanel::kIntervalKey, 0);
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

TEST_F(GlovePanelTest, OfferedAtTheSecondOpportunityAndEverySecondOneAfter) {
    LaunchWith({});
    std::vector<bool> shown;
    for (int level = 1; shown.size() < 6; ++level) {
        if (level % 5 == 0) {
            // No offer and no count at a multiple of 5.
            const int start = Counter(GloveUnlockPanel::kStartLevelKey);
            const int interval = Counter(GloveUnlockPanel::kIntervalKey);
            EXPECT_FALSE(Offered(level)) << level;
            EXPECT_EQ(Counter(GloveUnlockPanel::kStartLevelKey), start);
            EXPECT_EQ(Counter(GloveUnlockPanel::kIntervalKey), interval);
            continue;
        }
        shown.push_back(Offered(level));
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(Counter(GloveUnlockPanel::kStartLevelKey), 6);
    EXPECT_EQ(Counter(GloveUnlockPanel::kIntervalKey), 4);
    EXPECT_FALSE(Offered(0)) << "level index 0 is a multiple of 5";
    EXPECT_EQ(Counter(GloveUnlockPanel::kStartLevelKey), 6);
}

TEST_F(GlovePanelTest, NoVideoMovesNoCounterAndAllGlovesOwnedShowsNothing) {
    eng::SdkConfig config;
    config.channel.notReady = {std::string(GloveUnlockPanel::kVideo)};
    LaunchWith({}, config);
    for (int level : {1, 2, 3}) EXPECT_FALSE(Offered(level));
    EXPECT_EQ(Counter(GloveUnlockPanel::kStartLevelKey), 0);
    Close();

    LaunchWith({1, 1, 1, 1, 1, 1});
    EXPECT_FALSE(Offered(1));
    EXPECT_FALSE(Offered(2)) << "the second opportunity, but nothing left to give";
    EXPECT_EQ(Counter(GloveUnlockPanel::kStartLevelKey), 2);
}

TEST_F(GlovePanelTest, GivesTheFirstGloveNotOwnedAndKeepsEverySavedFlag) {
    // A saved array longer than the panel's list: its extra entry survives the grant.
    LaunchWith({1, 1, 0, 0, 1, 0, 1});
    Offered(1);
    ASSERT_TRUE(Offered(2));
    EXPECT_EQ(panel().gloveID, 2);
    EXPECT_EQ(panel().GloveImage->sprite(), panel().GloveIcons.at(2));
    EXPECT_FALSE(Pressable("UI/GloveUnlockPanel/Box/NotBtn")) << "the decline comes 2 s later";
    StepSeconds(2.1f);
    EXPECT_TRUE(Pressable("UI/GloveUnlockPanel/Box/NotBtn"));

    ASSERT_TRUE(Press("UI/GloveUnlockPanel/Box/VideoBuyBtn"));
    ASSERT_TRUE(StepUntil([&] { return !panel().gameObject()->activeSelf(); }, 3));
    EXPECT_EQ(PrefArrays::GetIntArray(GloveUnlockPanel::kOwnedKey), (std::vector<int>{1, 1, 1, 0, 1, 0, 1}));
    EXPECT_EQ(PrefStore::GetInt(GloveUnlockPanel::kSelectedKey), 2);
    PlayerController* player = hub().playerControllerReference.get();
    AvatarController* avatar = player ? player->avatarReference.get() : nullptr;
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->leftHandGlovesList.at(2)->activeSelf());
    EXPECT_FALSE(avatar->leftHandGlovesList.at(1)->activeSelf());
}

TEST_F(GlovePanelTest, DeclineShowsTheBackPlaqueAndGivesNothing) {
    LaunchWith({});
    Offered(1);
    ASSERT_TRUE(Offered(2));
    StepSeconds(2.1f);
    events.Clear();
    ASSERT_TRUE(Press("UI/GloveUnlockPanel/Box/NotBtn"));
    Step(3);
    EXPECT_FALSE(panel().gameObject()->activeSelf());
    const eng::LoggedEvent* plaque = events.Last(eng::EventSink::Ad, "open_ad");
    ASSERT_NE(plaque, nullptr);
    EXPECT_EQ(plaque->position, GloveUnlockPanel::kDeclinePlaque);
    EXPECT_TRUE(PrefArrays::GetIntArray(GloveUnlockPanel::kOwnedKey).empty());
}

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
    eng::GameObject* LoadButton(int gloveId) {
        return Load(R"({ "objects": [ { "name": "Glove", "components": [ { "type": "GloveButton", "GloveId": )" +
                    std::to_string(gloveId) + R"(, "AdButton": { "ref": "Glove/Ad" }, "CloseObj": [ { "ref": "Glove/Ad/Icon" } ] } ],
                 "children": [ { "name": "Ad", "children": [ { "name": "Icon" } ] } ] } ] })")[0];
    }
    eng::EventLog log;
    eng::SimChannelSdk* sim = nullptr;
};

TEST_F(GloveButtonTest, ALockedGloveFollowsItsVideoAndStaysHiddenOnceItHidItself) {
    eng::GameObject* button = LoadButton(3);
    Step(2);
    EXPECT_TRUE(button->activeSelf());
    SetReady(false);
    StepSeconds(9.9f, 0.1f);
    EXPECT_TRUE(button->activeSelf());
    StepSeconds(0.2f, 0.1f);
    EXPECT_FALSE(button->activeSelf());
    SetReady(true);
    StepSeconds(30, 0.1f);
    EXPECT_FALSE(button->activeSelf()) << "a hidden button gets no updates";
    button->SetActive(true);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(GloveButtonTest, AnOwnedGloveIsLeftAloneAndOfflineOrIconsOffHideTheirParts) {
    // Glove 0 is owned from the start: no checks even with no video.
    SetReady(false);
    eng::GameObject* owned = LoadButton(0);
    StepSeconds(11, 0.1f);
    EXPECT_TRUE(owned->activeSelf());
    EXPECT_TRUE(owned->GetComponent<GloveButton>()->NotCheck);
    world.Destroy(owned);
    SetReady(true);
    Step();

    NetServe::isHaveNet = false;
    eng::GameObject* offline = LoadButton(2);
    Step();
    EXPECT_FALSE(offline->transform().Find("Ad")->gameObject()->activeSelf());
    world.Destroy(offline);
    Step();

    NetServe::isHaveNet = true;
    NetServe::isVideoIconShow = false;
    eng::GameObject* noIcons = LoadButton(2);
    Step();
    EXPECT_TRUE(noIcons->transform().Find("Ad")->gameObject()->activeSelf());
    EXPECT_FALSE(noIcons->transform().Find("Ad/Icon")->gameObject()->activeSelf());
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
