// Game flow: the start sequence, advancing and wrapping the level list, the
// looping counter, skies and fog, the bonus offer and bonus levels, the back
// key and the weighted pick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "channel/ad.h"
#include "channel/net_serve.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/channel_sdk.h"
#include "platform/event_log.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/render.h"
#include "platform/sdk_config.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "runner/level.h"
#include "support/world_fixture.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;

// A fresh store in a scratch folder and an event log; both outlive the world
// of the test (they are bases constructed before it and destroyed after).
struct StoreAndLog {
    StoreAndLog() {
        std::string tmpl = (fs::temp_directory_path() / "game_flow_XXXXXX").string();
        // The template string is overwritten with the real folder name, so it must be a writable
        // buffer of its own.
        dir = mkdtemp(tmpl.data());
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir.string()), &error));
        EXPECT_NE(eng::CurrentStore(), nullptr) << error;
    }
    ~StoreAndLog() {
        // The store stops being current before its folder is removed.
        eng::SetCurrentStore(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    // The services get a pointer to this log, so it must live as long as the world that holds
    // them.
    eng::EventLog log;
};

// "Exit" and "Bonus" start inactive, which the tests rely on to see them appear. Five skies are
// listed although only the first four may ever be picked, so a pick of the fifth would show up as
// an error. The paths are repeated in the tests and in Boot and have to change together.
constexpr const char* kScene = R"({"objects": [
  {"name": "Hub", "components": [{"type": "GameManager",
     "uiManager": {"ref": "UI"},
     "economyManager": {"ref": "Managers/Economy"}, "adManager": {"ref": "Managers/Ads"},
     "showroomCharReference": {"ref": "Managers/Character"},
     "defaultSky": "test_sky_default", "defaultFogColor": "#010101",
     "bonusSky": "test_sky_bonus", "bonusFogColor": "#020202",
     "skyboxList": ["test_sky_0", "test_sky_1", "test_sky_2", "test_sky_3", "test_sky_4"],
     "fogList": ["#100000", "#200000", "#300000", "#400000", "#500000"]}]},
  {"name": "Managers", "children": [
     {"name": "Economy", "components": [{"type": "EconomyManager"}]},
     {"name": "Ads", "components": [{"type": "AdManager"}]},
     {"name": "Character", "components": [{"type": "CharMovement"}]}]},
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "UIManager",
      "levelText": {"ref": "UI/LevelText"}, "moneyCanvas": {"ref": "UI/Money"},
      "moneyText": {"ref": "UI/Money/MoneyText"}, "ExitPanel": {"ref": "UI/Exit"},
      "MoneyDoubledButton": {"ref": "UI/Double"}}],
   "children": [
     {"name": "LevelText", "components": [{"type": "Text"}]},
     {"name": "Money", "components": [{"type": "CanvasGroup"}],
      "children": [{"name": "MoneyText", "components": [{"type": "Text"}]}]},
     {"name": "Double", "components": [{"type": "Button"}]},
     {"name": "Exit", "active": false},
     {"name": "Bonus", "active": false, "children": [
        {"name": "Watch", "components": [{"type": "Button"}], "children": [{"name": "Image"}]},
        {"name": "NoThanks", "components": [{"type": "Button"}]},
        {"name": "Video"}, {"name": "Still"}]}]}
]})";

// Makes a level with nothing but a name and a Level component. The name is what liveLevel()
// reports, so it shows which entry of a list was loaded.
eng::Template LevelTemplate(const std::string& name) {
    std::string error;
    auto t = eng::SceneLoader::TemplateFromString(
        R"({"object": {"name": ")" + name + R"(", "components": [{"type": "Level"}]}})", &error, name);
    EXPECT_EQ(error, "");
    return t;
}

// Names the entries by their index, prefix first: Levels("B", 2) gives B0 and B1.
std::vector<eng::Template> Levels(const std::string& prefix, int n) {
    std::vector<eng::Template> out;
    for (int i = 0; i < n; ++i) out.push_back(LevelTemplate(prefix + std::to_string(i)));
    return out;
}

class GameFlow : public StoreAndLog, public test::WorldTest {
protected:
    // These switches are static and keep their values from one test to the next, so each test
    // starts by setting them all. The same goes for a test that turns one off: the next fixture
    // puts it back.
    GameFlow() {
        eng::RegisterUIComponents();
        eng::RegisterMediaComponents();
        AD::isSkipVideo = false;
        AD::haveOpenedBanner = false;
        NetServe::isHaveNet = true;
        NetServe::isVideoIconShow = true;
        NetServe::isOppoChanel = false;
        config.mediation.initDelayFrames = 1;
    }

    // Installs the services (once), builds the scene with `levelCount`
    // regular and two bonus levels from the saved state, and runs the start
    // frames. Called again it is a restart of the app on the same store.
    void Boot(int levelCount = 10) {
        // Installing here and not in the constructor lets a test change `config` first. The guard
        // keeps the services, and what they have received so far, across a restart.
        if (!installed_) {
            eng::InstallMedia(world);
            eng::InstallTweens(world);
            eng::InstallUI(world);
            eng::InstallSdks(world, config, &log);
            installed_ = true;
        }
        // Clears the previous run before loading, so that a restart carries over only the store,
        // the static state and the services.
        for (eng::GameObject* root : world.roots()) world.DestroyImmediate(root);
        Load(kScene);
        // The level manager is made here, since its lists hold test templates.
        eng::GameObject* managers = world.Find("Managers");
        auto* lm = world.CreateObject("Levels", &managers->transform())->AddComponent<LevelManager>();
        // The lists are filled before the Step below, because the start frames already load a
        // level from them.
        lm->levelList = Levels("L", levelCount);
        lm->bonusLevelList = Levels("B", 2);
        // Goes through the parent's transform because world.Find passes over inactive objects, and
        // the offer panel is inactive at this point.
        eng::Transform& bonus = *world.Find("UI")->transform().Find("Bonus");
        lm->bonusLevelPanel = bonus.gameObject();
        lm->bonusLevelButton = bonus.Find("Watch")->gameObject()->GetComponent<eng::Button>();
        lm->noThanksButton = bonus.Find("NoThanks")->gameObject()->GetComponent<eng::Button>();
        lm->videoImageObject = bonus.Find("Video")->gameObject();
        lm->staticImageObject = bonus.Find("Still")->gameObject();
        // The scene text can't refer to an object that is made afterwards, so the hub gets its
        // level manager by hand, still before its start runs.
        world.Find("Hub")->GetComponent<GameManager>()->levelManager = lm;
        Step(2);
    }

    // Advances once and lets the end-of-frame destruction happen.
    void Advance() {
        levels()->LoadNextLevel();
        Step();
    }

    // Fetched anew each time, since a Boot destroys the previous manager.
    LevelManager* levels() { return world.Find("Managers/Levels")->GetComponent<LevelManager>(); }
    UIManager* ui() { return world.Find("UI")->GetComponent<UIManager>(); }
    // Gives the level's name only when exactly one level is alive; otherwise a text such as "2
    // levels", which makes a failed comparison explain itself. A replaced level lives until the
    // end of the frame, so a Step has to come between the load and this call.
    std::string liveLevel() {
        auto live = world.FindObjectsOfType<Level>();
        return live.size() == 1 ? live[0]->gameObject()->name() : std::to_string(live.size()) + " levels";
    }
    // Relies on Find giving null for an inactive object: the panel itself exists all the time.
    bool offerShown() { return world.Find("UI/Bonus") != nullptr; }
    // Without a skybox this is the empty string, not a null access.
    std::string sky() {
        auto s = eng::RenderSettings::skybox();
        return s ? s->name() : "";
    }
    eng::SimChannelSdk& channel() { return *world.GetService<eng::SimChannelSdk>(); }
    size_t Count(eng::EventSink sink, std::string_view name) { return log.Count(sink, name); }

    eng::SdkConfig config;

private:
    bool installed_ = false;
};

// Starts on an empty store, so the saved index and the counter both read as 0. Players see the
// counter plus one, hence a level text ending in 1 for L0.
TEST_F(GameFlow, FirstStartLoadsLevelZeroWithTheDefaultLookAndReportsIt) {
    Boot();
    EXPECT_EQ(liveLevel(), "L0");
    EXPECT_EQ(levels()->currentLevelIndex, 0);
    EXPECT_EQ(levels()->loopingLevelIndex, 0);
    EXPECT_FALSE(levels()->isBonusLevel);
    EXPECT_TRUE(GameManager::instance->newLevelReady);
    EXPECT_EQ(sky(), "test_sky_default");
    EXPECT_TRUE(eng::RenderSettings::fog());
    EXPECT_EQ(eng::RenderSettings::fogColor(), GameManager::instance->defaultFogColor);
    EXPECT_FALSE(offerShown());
    // The UI read the counter the hub's start loaded: the first level's look.
    EXPECT_EQ(ui()->levelText->text(), "关卡 1");
    EXPECT_EQ(ui()->moneyCanvas->alpha(), 0.0f);
    EXPECT_EQ(eng::time().targetFrameRate, 60);
    EXPECT_EQ(Count(eng::EventSink::Channel, "app_home_show"), 1u);
    EXPECT_EQ(Count(eng::EventSink::Analytics, "main_menu_loaded"), 1u);
    const eng::LoggedEvent* banner = log.Last(eng::EventSink::Ad, "open_ad");
    // Stops the test here if there is no event, since the next line reads through the pointer.
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, "banner");
}

TEST_F(GameFlow, AdvancingMovesTheIndexWrapsTheListAndGrowsTheCounter) {
    // `from` and `looping` are the saved values before the start, and the other two fields are
    // what one advance must give.
    struct Case {
        int levelCount, from, looping;
        int index;   // after the advance
        bool offer;  // the raw index is a multiple of 5
    };
    // The offer is decided on the index before it wraps. From 9 of 10 the raw index is 10, a
    // multiple of 5, so the offer shows although L0 is loaded; from 6 of 7 the raw 7 shows none,
    // although it also ends at 0. Deciding on the wrapped index would treat both the same.
    const Case cases[] = {
        {10, 2, 2, 3, false},
        {10, 4, 4, 5, true},   // the fifth level: offer, then level 5 beneath it
        {10, 9, 9, 0, true},   // raw 10 offers, then the list restarts
        {10, 9, 23, 0, true},  // the counter never wraps
        {7, 6, 6, 0, false},   // raw 7: wraps without an offer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " of " + std::to_string(c.levelCount));
        // Written before Boot, which takes its state from the store. Each round overwrites what
        // the previous one saved.
        PrefStore::SetInt("CurrentLevel", c.from);
        PrefStore::SetInt("LoopingLevels", c.looping);
        Boot(c.levelCount);
        // Confirms the starting point, so a wrong load at the start isn't mistaken for a wrong
        // advance.
        ASSERT_EQ(liveLevel(), "L" + std::to_string(c.from));
        Advance();
        EXPECT_EQ(liveLevel(), "L" + std::to_string(c.index));
        EXPECT_EQ(offerShown(), c.offer);
        EXPECT_EQ(PrefStore::GetInt("CurrentLevel"), c.index);
        EXPECT_EQ(PrefStore::GetInt("LoopingLevels"), c.looping + 1);
        EXPECT_EQ(levels()->loopingLevelIndex, c.looping + 1);
    }
}

// Covers the first index past a ten-level list, one far beyond it and a negative one. The saved
// value is repaired as well, not just the level that is loaded.
TEST_F(GameFlow, SavedIndexOutsideTheListRestartsAtZero) {
    for (int saved : {10, 25, -3}) {
        SCOPED_TRACE(saved);
        PrefStore::SetInt("CurrentLevel", saved);
        Boot();
        EXPECT_EQ(liveLevel(), "L0");
        EXPECT_EQ(PrefStore::GetInt("CurrentLevel"), 0);
    }
}

// The sky is chosen from the counter as it stood before the advance. Going from 4 to 5 therefore
// keeps the default look, and only the next advance, which starts at 5, picks from the list.
TEST_F(GameFlow, SkiesFollowTheLoopingCounterWithPairedFog) {
    PrefStore::SetInt("CurrentLevel", 1);
    PrefStore::SetInt("LoopingLevels", 4);
    Boot();
    Advance();  // the counter was 4 before this advance: still the default sky
    EXPECT_EQ(sky(), "test_sky_default");
    EXPECT_EQ(eng::RenderSettings::fogColor(), GameManager::instance->defaultFogColor);

    std::map<std::string, int> seen;
    // Enough rounds to make a missing sky very unlikely: if the four were equally likely, one
    // given sky would stay away 80 times with a chance of about 1 in 10 billion.
    for (int i = 0; i < 80; ++i) {
        Advance();  // the counter was 5 or more
        std::string s = sky();
        ++seen[s];
        // rfind with position 0 is a prefix test: it looks at the start of the text only.
        ASSERT_EQ(s.rfind("test_sky_", 0), 0u) << s;
        // The digit at the end of the name is the index in both lists. "test_sky_default" and
        // "test_sky_bonus" end in a letter and give a number far above 3, so they fail the next
        // check, which also keeps the fog index in range.
        int k = s.back() - '0';
        ASSERT_TRUE(k >= 0 && k <= 3) << s << " is not one of the first four";
        EXPECT_EQ(eng::RenderSettings::fogColor(), GameManager::instance->fogList[static_cast<size_t>(k)]);
    }
    EXPECT_EQ(seen.size(), 4u);  // every one of the four comes up
}

// Advancing from 4 saves index 5 and loads L5 under the offer. The bonus level takes the place of
// L5, and the advance after it goes on to L6, so L5 is never played; the counter goes from 4 to 5
// to 6.
TEST_F(GameFlow, TakingTheBonusVideoReplacesTheLevelUnderTheOfferAndSkipsIt) {
    PrefStore::SetInt("CurrentLevel", 4);
    PrefStore::SetInt("LoopingLevels", 4);
    Boot();
    Advance();
    ASSERT_TRUE(offerShown());
    ASSERT_EQ(liveLevel(), "L5");

    world.Find("UI/Bonus/Watch")->GetComponent<eng::Button>()->Click();
    EXPECT_FALSE(world.Find("UI/Double"));  // the doubled-worth button hides at once
    EXPECT_FALSE(levels()->isBonusLevel);   // the video answers later, never inside the call
    // Waits for the video's answer frame by frame, but gives up after 30 frames so that a missing
    // answer fails the test and doesn't hang it.
    for (int i = 0; i < 30 && !levels()->isBonusLevel; ++i) Step();
    // One more frame lets the replaced L5 be destroyed; without it liveLevel() could count two
    // levels.
    Step();
    ASSERT_TRUE(levels()->isBonusLevel);
    std::string bonus = liveLevel();
    // Which bonus level comes is not fixed, so the test compares against the index the manager
    // recorded.
    EXPECT_EQ(bonus, "B" + std::to_string(levels()->selectedBonusLevelIndex));
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(sky(), "test_sky_bonus");
    EXPECT_EQ(eng::RenderSettings::fogColor(), GameManager::instance->bonusFogColor);
    EXPECT_EQ(Count(eng::EventSink::Analytics, "BonusLevelStarted"), 1u);
    // The 6 is one above the level under the offer, and the last number is one above the bonus
    // index, so B0 gives "bonus_level_6_1". The saved index and the counter are both 5 here, so
    // this check doesn't tell which of them the tag uses.
    EXPECT_EQ(levels()->LevelTag(), "bonus_level_6_" + std::to_string(levels()->selectedBonusLevelIndex + 1));
    EXPECT_EQ(PrefStore::GetInt("CurrentLevel"), 5);  // a bonus level is never saved

    Advance();
    EXPECT_EQ(liveLevel(), "L6");
    EXPECT_FALSE(levels()->isBonusLevel);
    EXPECT_EQ(PrefStore::GetInt("LoopingLevels"), 6);  // grown by 2 in all
    EXPECT_EQ(levels()->LevelTag(), "level_7");
}

// Works because a bonus level leaves the saved index alone: the store still says 5, and that is
// all the restart has to go by.
TEST_F(GameFlow, RestartInsideABonusLevelLoadsTheSavedRegularLevel) {
    PrefStore::SetInt("CurrentLevel", 4);
    PrefStore::SetInt("LoopingLevels", 4);
    Boot();
    Advance();
    // Called directly, without the offer and its video, since only the state after loading matters
    // here.
    levels()->LoadBonusLevel();
    Step();
    ASSERT_TRUE(levels()->isBonusLevel);

    Boot();  // the app restarts
    EXPECT_EQ(liveLevel(), "L5");
    EXPECT_FALSE(levels()->isBonusLevel);
    EXPECT_EQ(levels()->loopingLevelIndex, 5);
    EXPECT_EQ(ui()->levelText->text(), "关卡 6");
    // The counter is 5 by now, but a start uses the default look; the listed skies come with an
    // advance.
    EXPECT_EQ(sky(), "test_sky_default");
}

// Either condition alone is enough to suppress the offer, while the advance itself goes through as
// usual.
TEST_F(GameFlow, OfferIsSkippedWithoutNetworkOrReadyVideo) {
    struct Case {
        const char* name;
        bool network, ready;
    };
    for (const Case& c : {Case{"no network", false, true}, Case{"video not ready", true, false}}) {
        SCOPED_TRACE(c.name);
        NetServe::isHaveNet = c.network;
        // The round before has advanced and saved 5, so the index must be set back to 4 for the
        // offer to be due again.
        PrefStore::SetInt("CurrentLevel", 4);
        Boot();
        // Only possible after Boot, because the first Boot installs the channel service.
        channel().config().allReady = c.ready;
        Advance();
        EXPECT_EQ(liveLevel(), "L5");
        EXPECT_FALSE(offerShown());
    }
}

// The remote value 2 is a delay in seconds. The checks at 1.9 s and 2.1 s sit close on either
// side, so both a button that comes early and one that comes late are caught.
TEST_F(GameFlow, DeclineButtonWaitsForTheRemoteSkipDelay) {
    config.mediation.remote["I_BONUS_LEVEL_SKIPBUTTON"] = 2LL;
    NetServe::isVideoIconShow = false;
    PrefStore::SetInt("CurrentLevel", 4);
    Boot();
    Advance();
    ASSERT_TRUE(offerShown());
    EXPECT_FALSE(world.Find("UI/Bonus/Watch/Image"));  // no video icon while the switch is off
    EXPECT_FALSE(world.Find("UI/Bonus/NoThanks"));
    StepSeconds(1.9f);
    EXPECT_FALSE(world.Find("UI/Bonus/NoThanks"));
    StepSeconds(0.2f);
    ASSERT_TRUE(world.Find("UI/Bonus/NoThanks"));

    // Declining leaves the level that was loaded beneath the offer in place, so no further load is
    // needed.
    world.Find("UI/Bonus/NoThanks")->GetComponent<eng::Button>()->Click();
    EXPECT_FALSE(offerShown());
    EXPECT_FALSE(levels()->isBonusLevel);
    EXPECT_EQ(liveLevel(), "L5");
}

TEST_F(GameFlow, PreviewIsAnimatedOnlyOnceTheRemoteConfigurationHasArrived) {
    config.mediation.remote["B_BONUS_LEVEL_GIF"] = true;
    // The order matters: false has to come first, because the services live on across the restart
    // and the configuration can't become unarrived again.
    for (bool arrived : {false, true}) {
        SCOPED_TRACE(arrived ? "arrived" : "not yet arrived");
        Boot();  // the first start comes before the configuration, the restart after it
        // Opened by hand, since objects under an inactive panel can't be found and both checks
        // would then see null.
        levels()->bonusLevelPanel->SetActive(true);
        EXPECT_EQ(world.Find("UI/Bonus/Video") != nullptr, arrived);
        EXPECT_EQ(world.Find("UI/Bonus/Still") != nullptr, !arrived);
    }
}

TEST_F(GameFlow, ChosenBonusLevelLoadsByIndexAndAnIndexOutsideTheListIsRefused) {
    Boot();
    std::string skyBefore = sky();
    // With two bonus levels the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (int bad : {2, -1}) {
        // Emptied in each round, so that the count of one below belongs to this call alone.
        errors.clear();
        // A refused index changes nothing: the running level stays and the bonus flag stays off.
        levels()->LoadBonusLevel(bad);
        Step();
        EXPECT_EQ(liveLevel(), "L0");
        EXPECT_FALSE(levels()->isBonusLevel);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("bonus level " + std::to_string(bad)), std::string::npos) << errors[0];
    }
    levels()->LoadBonusLevel(1);
    Step();
    EXPECT_EQ(liveLevel(), "B1");
    EXPECT_TRUE(levels()->isBonusLevel);
    EXPECT_EQ(sky(), skyBefore);  // the chosen form leaves the sky alone
}

TEST_F(GameFlow, BackKeyOpensTheChannelExitDialogOrTheGamesExitPanel) {
    Boot();
    // The dialog case runs first, while the exit panel is still hidden as the scene made it.
    // Nothing in this loop closes the panel after the second case has opened it.
    for (bool channelDialog : {true, false}) {
        SCOPED_TRACE(channelDialog ? "channel dialog" : "exit panel");
        channel().config().exitDialog = channelDialog;
        // Compared as a difference, so pages opened earlier don't matter.
        size_t pagesBefore = channel().pagesOpened().size();
        eng::Input::KeyDown(eng::Key::Back);
        Step();
        EXPECT_EQ(world.Find("UI/Exit") != nullptr, !channelDialog);
        EXPECT_EQ(channel().pagesOpened().size(), pagesBefore + (channelDialog ? 1 : 0));
        if (channelDialog) {
            EXPECT_EQ(channel().pagesOpened().back(), "exit_dialog");
        } else {
            // The start has already logged an "open_ad" for the banner, so finding the event
            // proves little; its position tells the exit ad apart.
            const eng::LoggedEvent* plaque = log.Last(eng::EventSink::Ad, "open_ad");
            ASSERT_NE(plaque, nullptr);
            EXPECT_EQ(plaque->position, "exit_game");
        }
    }
}

// The instance must stay the first hub, and the count of one home event shows that the second hub
// didn't repeat the start sequence before it went.
TEST_F(GameFlow, SecondHubRemovesItselfWithoutStartingAgain) {
    Boot();
    GameManager* first = GameManager::instance.get();
    Load(R"({"objects": [{"name": "Hub2", "components": [{"type": "GameManager",
        "skyboxList": ["a", "b", "c", "d"], "fogList": ["#000000", "#000000", "#000000", "#000000"]}]}]})");
    Step(2);
    EXPECT_EQ(GameManager::instance.get(), first);
    EXPECT_FALSE(world.Find("Hub2"));
    EXPECT_EQ(Count(eng::EventSink::Channel, "app_home_show"), 1u);
}

TEST(WeightedRandom, PicksByWeightInOrderAndFallsBackToTheDefault) {
    eng::World world;
    // weightedRandom takes no world as an argument, so one must be current before it is called.
    // The fixed seed makes the picks the same on every run.
    eng::World::SetCurrent(&world);
    world.random().Seed(7);
    // A weight of 0 is never picked, even for the entry that comes first.
    std::map<std::string, int> ab{{"a", 0}, {"b", 5}};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(GameManager::weightedRandom(ab), "b");
    // With nothing to pick from, or a total weight of 0, the result is the key type's default
    // value: 0, which isn't even a key in the second map.
    EXPECT_EQ(GameManager::weightedRandom(std::map<int, int>{}), 0);
    EXPECT_EQ(GameManager::weightedRandom(std::map<int, int>{{4, 0}, {9, 0}}), 0);

    // In the given order, 1 : 0 : 3.
    std::vector<std::pair<int, int>> weights{{10, 1}, {20, 0}, {30, 3}};
    std::map<int, int> picks;
    for (int i = 0; i < 4000; ++i) ++picks[GameManager::weightedRandom(weights)];
    EXPECT_EQ(picks.count(20), 0u);
    // With weights 1, 0 and 3 the total is 4, so 10 should come up in 1/4 of the picks. Over 4000
    // picks the share has a standard deviation of about 0.007, so 0.03 leaves more than four of
    // them as margin.
    EXPECT_NEAR(picks[10] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(picks[30] / 4000.0, 0.75, 0.03);
    // The world is a local variable, so the global pointer to it has to be cleared before it goes
    // out of scope.
    eng::World::SetCurrent(nullptr);
}

}  // namespace
