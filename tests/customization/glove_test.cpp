// Gloves in the running game: the selection panel (owned skins chosen with
// a tap, locked ones won by video), the saved ownership across a restart and
// when it is longer than today's skins or cannot be read, the hands wearing
// the choice, the entry button's remote switch, the channel's glove offer
// and its cadence, and the glove video badges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/glove_unlock_panel.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "customization/glove_selection_handler.h"
#include "platform/math.h"
#include "platform/sdk_config.h"
#include "platform/ui.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

using Flags = std::vector<int>;
constexpr const char* kEntry = "UI/GloveSkinButton";
constexpr const char* kPanel = "UI/GloveSelection/Panel/";

class GloveTest : public test::GameTest {
protected:
    // The second level, where the glove button shows.
    void LaunchWith(const std::string& sdkJson = "{}") {
        OpenStore();
        PrefStore::SetInt("LoopingLevels", 1);
        PrefStore::SetInt("CurrentLevel", 1);
        std::string error;
        const eng::SdkConfig config = eng::SdkConfig::Parse(sdkJson, "test", &error);
        ASSERT_EQ(error, "");
        Launch(config);
    }
    GloveSelectionHandler& handler() {
        return *world->Find("UI/GloveSelection")->GetComponent<GloveSelectionHandler>();
    }
    AvatarController& avatar() { return *hub().playerControllerReference->avatarReference; }
    // The glove meshes the hands show, by skin index.
    std::vector<int> Worn() {
        std::vector<int> on;
        for (size_t i = 0; i < avatar().leftHandGlovesList.size(); ++i)
            if (avatar().leftHandGlovesList[i]->activeSelf() && avatar().rightHandGlovesList[i]->activeSelf())
                on.push_back(static_cast<int>(i));
        return on;
    }
    bool Shown(const std::string& path) {
        eng::GameObject* g = world->Find(path);
        return g && g->activeInHierarchy();
    }
    std::string Skin(int i) { return std::string(kPanel) + "Skin" + std::to_string(i); }
};

TEST_F(GloveTest, ASkinWonByVideoIsWornAndStaysOwnedAfterARestart) {
    LaunchWith();
    ASSERT_TRUE(Press(kEntry));
    EXPECT_EQ(AnalyticsCount("GloveSkinButtonClicked:level_2"), 1u);
    // A first start: the editor's flags, the bare hand chosen.
    EXPECT_EQ(handler().ActivatedList, (Flags{1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Shown(Skin(0) + "/Selected"));
    EXPECT_TRUE(Shown(Skin(3) + "/Badge"));

    ASSERT_TRUE(Press(Skin(3)));
    StepSeconds(1);
    EXPECT_EQ(PrefArrays::GetIntArray("GlovesActivated"), (Flags{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(PrefStore::GetInt("SelectedGlove"), 3);
    EXPECT_FALSE(Shown(Skin(3) + "/Badge"));
    EXPECT_TRUE(Shown(Skin(3) + "/Selected"));
    EXPECT_FALSE(Shown(Skin(0) + "/Selected"));
    EXPECT_EQ(Worn(), (std::vector<int>{0, 3}));

    // Restarted with no video to be had: skin 3 is still owned and chosen with a tap.
    Close();
    LaunchWith(R"({"channel":{"ads":{"not_ready":["skin_mfzs"]}}})");
    EXPECT_EQ(Worn(), (std::vector<int>{0, 3}));
    ASSERT_TRUE(Press(kEntry));
    ASSERT_TRUE(Press(Skin(0)));
    EXPECT_EQ(PrefStore::GetInt("SelectedGlove"), 0);
    EXPECT_EQ(Worn(), (std::vector<int>{0}));
    ASSERT_TRUE(Press(Skin(3)));
    EXPECT_EQ(PrefStore::GetInt("SelectedGlove"), 3);
    EXPECT_EQ(Worn(), (std::vector<int>{0, 3}));
}

TEST_F(GloveTest, ALockedSkinWithoutAVideoOrWithAFailedOneChangesNothing) {
    for (const char* ads : {R"({"not_ready":["skin_mfzs"]})", R"({"results":{"skin_mfzs":"failed"}})"}) {
        SCOPED_TRACE(ads);
        LaunchWith(std::string(R"({"channel":{"ads":)") + ads + "}}");
        ASSERT_TRUE(Press(kEntry));
        ASSERT_TRUE(Press(Skin(2)));
        StepSeconds(1);
        EXPECT_FALSE(PrefStore::HasKey("GlovesActivated"));
        EXPECT_EQ(PrefStore::GetInt("SelectedGlove"), 0);
        EXPECT_EQ(Worn(), (std::vector<int>{0}));
        EXPECT_TRUE(Shown(Skin(0) + "/Selected"));
        Close();
    }
}

TEST_F(GloveTest, SavedOwnershipLongerThanTheSkinsOrUnreadableIsKeptUntilASkinIsWon) {
    struct Case {
        const char* name;
        std::string stored;  // the packed value as saved
        Flags loaded;        // the panel's flags after loading
        Flags afterWinning2; // what winning skin 2 writes
    };
    OpenStore();
    PrefArrays::SetIntArray("GlovesActivated", {1, 1, 0, 0, 0, 0, 1, 1});
    const std::string longer = PrefStore::GetString("GlovesActivated");
    Close();
    for (const Case& c : {Case{"longer", longer, {1, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 1, 1}},
                          Case{"unreadable", "%%% not an array", {1, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        OpenStore();
        PrefStore::SetString("GlovesActivated", c.stored);
        LaunchWith();
        EXPECT_EQ(handler().ActivatedList, c.loaded);
        // Choosing an owned skin writes no ownership.
        ASSERT_TRUE(Press(kEntry));
        ASSERT_TRUE(Press(Skin(0)));
        EXPECT_EQ(PrefStore::GetString("GlovesActivated"), c.stored);
        ASSERT_TRUE(Press(Skin(2)));
        StepSeconds(1);
        EXPECT_EQ(PrefArrays::GetIntArray("GlovesActivated"), c.afterWinning2);
        Close();
    }
}

TEST_F(GloveTest, TheEntryButtonFollowsTheRemoteSwitch) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        LaunchWith(std::string(R"({"mediation":{"remote":{"B_SKIN_RV_ON":)") + (on ? "true" : "false") + "}}}");
        // The switch is read when the button is enabled: at the next level's buttons.
        hub().uiManager->EnableUpgradeButtons();
        eng::CanvasGroup* group = world->Find(kEntry)->GetComponent<eng::CanvasGroup>();
        EXPECT_FLOAT_EQ(group->alpha(), on ? 1.0f : 0.0f);
        EXPECT_EQ(Pressable(kEntry), on);
        Close();
    }
}

TEST_F(GloveTest, ThePanelTurnsTheRunnerCameraToTheHandsAndBack) {
    LaunchWith();
    eng::Transform& camera = avatar().cameraReference->transform();
    const eng::Vector3 start = camera.localEulerAngles();
    ASSERT_TRUE(Press(kEntry));
    StepSeconds(0.6f);
    const eng::Vector3 target = avatar().targetCamRotation;
    EXPECT_NEAR(eng::math::DeltaAngle(camera.localEulerAngles().x, target.x), 0, 0.1f);
    ASSERT_TRUE(Press(std::string(kPanel) + "CloseButton"));
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_NEAR(eng::math::DeltaAngle(camera.localEulerAngles().x, start.x), 0, 0.1f);
}

TEST_F(GloveTest, TheGloveOfferComesEverySecondOpportunityAndGivesTheFirstGloveNotOwned) {
    LaunchWith();
    GloveUnlockPanel& offer = *hub().uiManager->gloveUnlockPanel;
    LevelManager& levels = *hub().levelManager;
    // A level index that is a multiple of 5 is no opportunity at all.
    levels.currentLevelIndex = 5;
    offer.ShowPanel();
    EXPECT_FALSE(offer.gameObject()->activeSelf());
    EXPECT_EQ(PrefStore::GetInt("startLevel"), 0);
    levels.currentLevelIndex = 3;
    std::vector<bool> shown;
    for (int k = 0; k < 6; ++k) {
        offer.ShowPanel();
        shown.push_back(offer.gameObject()->activeSelf());
        if (shown.back()) {
            // The decline button waits 2 s.
            EXPECT_FALSE(Shown("UI/GloveUnlockPanel/Card/NotBtn"));
            StepSeconds(2.1f);
            ASSERT_TRUE(Press("UI/GloveUnlockPanel/Card/NotBtn"));
        }
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(PrefStore::GetInt("startLevel"), 6);

    // Taken: glove 1 (the first not owned) is owned, chosen and worn.
    offer.ShowPanel();
    offer.ShowPanel();
    ASSERT_TRUE(offer.gameObject()->activeSelf());
    EXPECT_EQ(offer.gloveID, 1);
    ASSERT_TRUE(Press("UI/GloveUnlockPanel/Card/VideoBuyBtn"));
    StepSeconds(1);
    EXPECT_FALSE(offer.gameObject()->activeSelf());
    EXPECT_EQ(PrefArrays::GetIntArray("GlovesActivated"), (Flags{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(PrefStore::GetInt("SelectedGlove"), 1);
    EXPECT_EQ(Worn(), (std::vector<int>{0, 1}));
    EXPECT_EQ(handler().ActivatedList[1], 1);
}

TEST_F(GloveTest, AGloveVideoBadgeShowsOnlyWhileItsVideoIsReadyOnline) {
    struct Case {
        const char* sdk;
        bool badge;
    };
    for (const Case& c : {Case{"{}", true}, Case{R"({"channel":{"ads":{"not_ready":["skin_mfzs"]}}})", false},
                          Case{R"({"channel":{"network":false}})", false}}) {
        SCOPED_TRACE(c.sdk);
        LaunchWith(c.sdk);
        ASSERT_TRUE(Press(kEntry));
        EXPECT_EQ(Shown(Skin(4) + "/Badge"), c.badge);
        // An owned skin carries no badge.
        EXPECT_FALSE(Shown(Skin(0) + "/Badge"));
        Close();
    }
}

}  // namespace
