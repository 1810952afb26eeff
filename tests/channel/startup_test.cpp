// The channel's start-up glue: the start-up controller's creation work, the
// tall-screen fit, the review package's money, the ten-tap debug button, the
// more-games button, channel event reporting, the rich-text logger and the
// vibration fallback of the platform bridge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "channel/ad.h"
#include "channel/debug.h"
#include "channel/game_controller.h"
#include "channel/md.h"
#include "channel/net_serve.h"
#include "channel/platform.h"
#include "channel/tap_debug_button.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "platform/channel_sdk.h"
#include "platform/event_log.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/sdk_config.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/web.h"
#include "support/world_fixture.h"

using eng::EventSink;

namespace {

namespace fs = std::filesystem;

// The haptics counter is static like the channel switches, so it is reset with them.
void ResetChannelState() {
    NetServe::Reset();
    AD::isSkipVideo = false;
    debug::enable = true;
    eng::Haptics::Reset();
}

// Outlive the world: its teardown may still report.
struct LogFirst {
    eng::EventLog log;
};

// Sets up input, tweens and web requests but no SDK. A test calls Install with the configuration
// it needs before loading anything that uses the channel; the tall-screen test runs without one.
class ChannelStartup : public LogFirst, public test::WorldTest {
protected:
    ChannelStartup() {
        ResetChannelState();
        eng::RegisterUIComponents();
        eng::InstallInput(world);
        eng::InstallTweens(world);
        eng::InstallWeb(world);
    }
    ~ChannelStartup() override { ResetChannelState(); }

    void Install(eng::ChannelSdkConfig c = {}) {
        eng::SdkConfig config;
        config.channel = std::move(c);
        eng::InstallSdks(world, config, &log);
        sim = world.GetService<eng::SimChannelSdk>();
        // Failure ends this helper alone, leaving sim null for the calling test.
        ASSERT_NE(sim, nullptr);
    }
    // Loads a scene with one controller and returns the current instance. suCai goes into the
    // scene text, so the flag is already set when the controller does its creation work.
    GameController* Controller(bool suCai = false) {
        Load(std::string(R"({"objects": [{"name": "GameController", "components": [{"type": "GameController",
             "isSuCaiPakage": )") + (suCai ? "true" : "false") + "}]}]}");
        return GameController::Instance();
    }
    // Counts since the SDK was installed and never goes down, so a test with several cases must
    // compare against an earlier count.
    size_t Pages(const std::string& page) const {
        const auto& p = sim->pagesOpened();
        return static_cast<size_t>(std::count(p.begin(), p.end(), page));
    }

    eng::SimChannelSdk* sim = nullptr;
};

TEST_F(ChannelStartup, ControllerReportsLoadingSetsTheFrameRateAndSurvivesSceneLoads) {
    for (bool suCai : {false, true}) {
        SCOPED_TRACE(suCai ? "material build" : "normal build");
        // The SDK is installed once and serves both passes.
        if (!sim) Install();
        ResetChannelState();
        for (eng::GameObject* root : world.roots()) world.DestroyImmediate(root);
        // Drops the first pass's events, so the count of one below belongs to this controller.
        log.Clear();
        // Set to a value other than 60, so that the second pass cannot succeed on the rate left by
        // the first.
        world.time().targetFrameRate = -1;
        GameController* c = Controller(suCai);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(log.Count(EventSink::Channel, "app_loading_show"), 1u);
        EXPECT_EQ(world.time().targetFrameRate, 60);
        EXPECT_TRUE(c->gameObject()->persistent());
        EXPECT_EQ(AD::isSkipVideo, suCai) << "a material build skips every video";
    }
}

TEST_F(ChannelStartup, TallScreensAreAtLeastTwiceAsHighAsWideInWholeNumbers) {
    struct Case {
        int width, height;
        bool tall;
    };
    // For a width of 1080 the limit is 2160: that height is tall, and 2159 is not. The landscape
    // case is far below twice its width.
    const Case cases[] = {{1080, 2160, true}, {1080, 2159, false}, {1080, 1920, false},
                          {720, 1600, true},  {1080, 3300, true},  {1920, 1080, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        for (eng::GameObject* root : world.roots()) world.DestroyImmediate(root);
        // The size comes before the controller is loaded, so that isFitScreen is worked out from
        // this case's screen.
        eng::Screen::SetSize(c.width, c.height);
        GameController* controller = Controller();
        EXPECT_EQ(controller->isFitScreen, c.tall);
        eng::GameObject* panel = world.CreateObject("Panel");
        panel->transform().SetLocalPosition({5, 100, 0});
        controller->FitScreen(panel->transform());
        // On a tall screen the panel goes from 100 down to 20; on others FitScreen leaves it where
        // it was. The sideways position stays 5 in both.
        EXPECT_FLOAT_EQ(panel->transform().localPosition().y, c.tall ? 20.0f : 100.0f);
        EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 5.0f);
    }
}

// The review package needs the hub and the saved money.
class ReviewPackage : public ChannelStartup {
protected:
    // Opens a store in a scratch folder and makes it current, so PrefStore has somewhere to keep
    // the money without touching other saved data.
    ReviewPackage() {
        std::string tmpl = (fs::temp_directory_path() / "review_XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
        EXPECT_NE(eng::CurrentStore(), nullptr) << error;
    }
    ~ReviewPackage() override {
        // The order matters: objects go while the store is still current, then the store is
        // detached, and the folder is deleted last.
        for (eng::GameObject* root : world.roots()) world.DestroyImmediate(root);
        eng::SetCurrentStore(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(ReviewPackage, CommonChannelSkipsVideosAndRaisesMoneyOnceTheHubExists) {
    // Saved amounts of up to 1e9 gain 1e9, while 1.5e9 and 2e9 stay as they are. The cases leave
    // open where between 1e9 and 1.5e9 the limit lies.
    struct Case {
        float saved;
        float after;
    };
    // Money is a 32-bit float: 5 + 1,000,000,000 rounds to 1,000,000,000
    // (floats are 64 apart there), so the exact 1,000,000,005 cannot be held.
    const Case cases[] = {{5, 1e9f}, {0, 1e9f}, {1e9f, 2e9f}, {1.5e9f, 1.5e9f}, {2e9f, 2e9f}};
    eng::ChannelSdkConfig config;
    config.name = "common";
    Install(config);
    for (const Case& c : cases) {
        SCOPED_TRACE("saved money " + std::to_string(c.saved));
        for (eng::GameObject* root : world.roots()) world.DestroyImmediate(root);
        // The previous case left this true, so it is cleared to prove that the new controller sets
        // it.
        AD::isSkipVideo = false;
        // Saved before the controller loads, so that the check made before the hub exists has this
        // amount to compare with.
        PrefStore::SetFloat("GlobalMoney", c.saved);
        PrefStore::SetInt("MoneyGivenAtStart", 1);
        Controller();
        EXPECT_TRUE(AD::isSkipVideo);
        // Five frames without a hub: videos are already skipped, but the money has to wait.
        Step(5);
        EXPECT_EQ(PrefStore::GetFloat("GlobalMoney"), c.saved) << "nothing before the hub exists";
        Load(R"({"objects": [
          {"name": "Hub", "components": [{"type": "GameManager", "economyManager": {"ref": "Economy"},
             "skyboxList": ["a", "b", "c", "d"], "fogList": ["#000000", "#000000", "#000000", "#000000"]}]},
          {"name": "Economy", "components": [{"type": "EconomyManager"}]}]})");
        // Gives the waiting controller a few frames to notice the hub and raise the money.
        Step(3);
        // Exact comparison works here because 1e9, 1.5e9 and 2e9 can all be held exactly in a
        // float.
        EXPECT_EQ(PrefStore::GetFloat("GlobalMoney"), c.after);
    }
}

TEST_F(ChannelStartup, TenQuickTapsOpenTheDebugDialogOnce) {
    Install();
    Load(R"({"objects": [{"name": "Debug", "components": [{"type": "Button"}, {"type": "TapDebugButton"}]}]})");
    auto* button = world.Find("Debug")->GetComponent<eng::Button>();
    auto* tap = world.Find("Debug")->GetComponent<TapDebugButton>();
    int clicks = 0;
    tap->AddListener([&] { ++clicks; });
    // Waits first and then taps, so the gap is the time since the previous tap.
    auto tapAfter = [&](float gap) {
        StepSeconds(gap);
        button->Click();
    };

    for (int i = 0; i < 9; ++i) tapAfter(0.9f);
    EXPECT_EQ(clicks, 0) << "taps one to nine do nothing visible";
    EXPECT_EQ(Pages("debug_dialog"), 0u);
    // The tenth tap both calls the listener and opens the page. The count then starts over, since
    // the nine quick taps that follow open nothing.
    tapAfter(0.9f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Pages("debug_dialog"), 1u);

    // A gap of more than a second restarts the count at that tap.
    for (int i = 0; i < 9; ++i) tapAfter(0.9f);
    // This would have been the tenth tap, but it comes too late and counts as the first of a new
    // run.
    tapAfter(1.1f);
    EXPECT_EQ(tap->tapCount(), 1);
    // Eight more taps bring the count from 1 to 9, still one short; the next tap opens the dialog
    // for the second time.
    for (int i = 0; i < 8; ++i) tapAfter(0.9f);
    EXPECT_EQ(clicks, 1);
    tapAfter(0.9f);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Pages("debug_dialog"), 2u);
}

TEST_F(ChannelStartup, MoreGamesButtonStaysOnlyOnOppoChannelsWhoseSdkSupportsIt) {
    struct Case {
        const char* channel;
        bool supported;
        bool stays;
    };
    const Case cases[] = {{"oppo", true, true}, {"oppomj", true, true}, {"oppo", false, false},
                          {"vivo", true, false}, {"Oppo", true, false}};
    Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + (c.supported ? " supported" : " unsupported"));
        for (eng::GameObject* root : world.roots()) world.DestroyImmediate(root);
        // Changed before the scene loads. The controller in that scene is loaded anew for each
        // case, so the channel family is worked out from this name.
        sim->config().name = c.channel;
        sim->config().moreGames = c.supported;
        // Earlier cases have already opened this page, so the click is measured as one more than
        // before.
        const size_t before = Pages("more_games");
        Load(R"({"objects": [{"name": "GameController", "components": [{"type": "GameController"}]},
                             {"name": "MoreGames", "components": [{"type": "Button"}, {"type": "BtnMoreGame"}]}]})");
        // The button may need a frame to be removed, so its presence is checked after one step.
        Step();
        eng::GameObject* button = world.Find("MoreGames");
        EXPECT_EQ(button != nullptr, c.stays);
        // A removed button has nothing to click.
        if (!button) continue;
        button->GetComponent<eng::Button>()->Click();
        EXPECT_EQ(Pages("more_games"), before + 1);
    }
}

TEST_F(ChannelStartup, ChannelEventsAreSentOnlyWhenWellFormed) {
    Install();
    struct Sent {
        std::string label;
        eng::EventAttrs attrs;
    };
    struct Case {
        const char* what;
        std::function<void()> send;
        std::optional<Sent> expected;  // nullopt: nothing is sent
    };
    // Sent{} still expects one event, with no label and no attributes, whereas nullopt expects
    // none. A blank key drops the whole event: {"a","1"} with {" ","2"} sends nothing, not even a.
    // In the pair form, k=v followed by "a", "1", "b" gives k=v and a=1, and the lone b is left
    // out.
    const std::vector<Case> cases = {
        {"bare", [] { MD::AddMd("e"); }, Sent{}},
        {"key only: a label", [] { MD::AddMd("e", "k"); }, Sent{"k", {}}},
        {"key and value", [] { MD::AddMd("e", "k", "v"); }, Sent{"", {{"k", "v"}}}},
        {"value without key", [] { MD::AddMd("e", "", "v"); }, std::nullopt},
        {"attributes", [] { MD::AddMd("e", MD::Attrs{{"level", "3"}, {"type", "2"}}); },
         Sent{"", {{"level", "3"}, {"type", "2"}}}},
        {"an absent value is empty", [] { MD::AddMd("e", MD::Attrs{{"a", std::nullopt}}); }, Sent{"", {{"a", ""}}}},
        {"no attributes", [] { MD::AddMd("e", MD::Attrs{}); }, std::nullopt},
        {"a blank key", [] { MD::AddMd("e", MD::Attrs{{"a", "1"}, {" ", "2"}}); }, std::nullopt},
        {"an empty key", [] { MD::AddMd("e", MD::Attrs{{"", "2"}}); }, std::nullopt},
        {"pairs: an odd last element is ignored", [] { MD::AddMd("e", "k", "v", {"a", "1", "b"}); },
         Sent{"", {{"k", "v"}, {"a", "1"}}}},
        {"pairs: a later key replaces", [] { MD::AddMd("e", "k", "v", {"k", "w", "c", "2"}); },
         Sent{"", {{"k", "w"}, {"c", "2"}}}},
        {"pairs with an empty key", [] { MD::AddMd("e", "", "v", {"a", "1"}); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        c.send();
        if (!c.expected) {
            EXPECT_TRUE(log.events().empty());
            continue;
        }
        // Stops the test unless there is exactly one event, so the element read next does exist.
        ASSERT_EQ(log.events().size(), 1u);
        const eng::LoggedEvent& e = log.events()[0];
        EXPECT_EQ(e.sink, EventSink::Channel);
        EXPECT_EQ(e.name, "e");
        EXPECT_EQ(e.label, c.expected->label);
        EXPECT_EQ(e.attrs, c.expected->attrs);
    }
}

TEST_F(ChannelStartup, LoggerWrapsInRichTextAndWritesOnlyWhileEnabled) {
    struct Case {
        debug::Color color;
        bool bold, italic;
        const char* text;
    };
    const Case cases[] = {
        {debug::green, false, false, "<color=green>m</color>"},
        {debug::red, true, false, "<b><color=red>m</color></b>"},
        {debug::cyan, false, true, "<i><color=cyan>m</color></i>"},
        {debug::yellow, true, true, "<i><b><color=yellow>m</color></b></i>"},
        {debug::black, false, false, "<color=black>m</color>"},
    };
    // The colour is the innermost tag, bold goes round it and italic round both. Building the text
    // does not write it, so errors is still empty afterwards.
    for (const Case& c : cases) EXPECT_EQ(debug::Message("m", c.color, c.bold, c.italic), c.text);

    debug::LogError("showroomDataList.Count:3", debug::black);
    // The second call must leave no trace: two calls, one logged error. The destructor turns the
    // logger back on.
    debug::enable = false;
    debug::LogError("hidden", debug::red);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("<color=black>showroomDataList.Count:3</color>"), std::string::npos) << errors[0];
}

TEST_F(ChannelStartup, ShockPhoneFallsBackToTheEnginesHapticsWhenTheSdkCannotVibrate) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the SDK fails" : "the SDK vibrates");
        // Declared before the world, so it is destroyed after it and the SDKs can still report
        // during teardown.
        eng::EventLog events;
        eng::World w;  // each case its own SDK, read from the configuration file's key
        std::string error;
        // Goes through the parser rather than setting a field, so the key "vibrate_fails" is
        // tested as well.
        eng::SdkConfig config = eng::SdkConfig::Parse(
            std::string(R"({"channel": {"vibrate_fails": )") + (fails ? "true" : "false") + "}}", "test", &error);
        ASSERT_EQ(error, "");
        eng::InstallSdks(w, config, &events);
        // The count is static and would otherwise carry over between the two passes.
        eng::Haptics::Reset();
        Platform::ShockPhone();
        Platform::ShockPhoneTime(40);
        auto* s = w.GetService<eng::SimChannelSdk>();
        // Two calls are made but one Medium pulse is expected when the SDK fails, so the timed
        // call adds none of its own. When the SDK works, it records a plain shock as 0 and the
        // timed one as 40.
        EXPECT_EQ(eng::Haptics::count(eng::HapticPattern::Medium), fails ? 1 : 0);
        EXPECT_EQ(s->vibrations(), fails ? std::vector<int64_t>{} : std::vector<int64_t>({0, 40}));
    }
}

}  // namespace
