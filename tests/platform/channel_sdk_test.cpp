// The simulated channel SDK: answers on later frames, owners, the network
// schedule, ad results, the pause around full-screen ads, switches and
// server values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/channel_sdk.h"
#include "platform/event_log.h"
#include "support/world_fixture.h"

using eng::AdResult;
using eng::EventSink;

namespace {

// Counts its updates and pause notices; owns callbacks.
class Probe : public eng::Component {
public:
    int updates = 0;
    // Keeps order as well as count, so a test can check for exactly one pause followed by one
    // resume.
    std::vector<bool> pauses;
    void Update() override { ++updates; }
    void OnApplicationPause(bool p) override { pauses.push_back(p); }
};

// Gives each test a world with the simulated SDK installed through the general SDK entry point. A
// test calls Install before it touches sim, which is null until then. Settings go in through the
// config argument, and later changes through sim->config(), which take effect on the running SDK.
class ChannelTest : public test::WorldTest {
protected:
    void Install(eng::ChannelSdkConfig c = {}) {
        eng::SdkConfig config;
        config.channel = std::move(c);
        eng::InstallSdks(world, config, &log);
        sim = world.GetService<eng::SimChannelSdk>();
        // A fatal assertion returns from Install only, not from the test that called it. It checks
        // that the global accessor and the world's service are the same object.
        ASSERT_EQ(&eng::ChannelSdk::Get(), sim);
    }
    Probe* NewProbe() { return world.CreateObject("Probe")->AddComponent<Probe>(); }
    // Read inside a callback, this tells on which frame the answer was delivered.
    uint64_t frame() { return world.time().frameCount; }

    // Handed to the SDK by address in Install. Ad and event reports land here, and the tests read
    // them back with Last() and events().
    eng::EventLog log;
    eng::SimChannelSdk* sim = nullptr;
};

TEST_F(ChannelTest, AnswersComeOnALaterFrameAfterTheirDelay) {
    eng::ChannelSdkConfig c;
    c.switches["vlogo"] = "1";
    c.switchDelay = 0.5;
    c.notReady.insert("mission_mfzs");
    Install(c);
    Step();
    std::vector<std::pair<std::string, uint64_t>> heard;
    // The callbacks capture this by reference. An ad answer delivered from within OpenAd would
    // still see true and be recorded as "IN CALL" instead of its result name.
    bool inCall = true;
    sim->OpenAd("mission_mfzs", nullptr, [&](AdResult r) {
        heard.emplace_back(inCall ? "IN CALL" : std::string(eng::AdResultName(r)), frame());
    });
    sim->GetCustomSwitch("vlogo", nullptr, [&](const std::string& v) { heard.emplace_back("vlogo=" + v, frame()); });
    sim->GetCustomSwitch("unset", nullptr, [&](const std::string& v) { heard.emplace_back("unset=" + v, frame()); });
    inCall = false;
    EXPECT_TRUE(heard.empty());
    Step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(std::string("not_ready"), uint64_t{2}));
    // The requests were made on frame 1 and the clock now reaches frame 30, 29 frames later. At 60
    // frames a second the 0.5 s delay is 30 frames, so both switch answers are due on frame 31.
    Step(28);
    EXPECT_EQ(heard.size(), 1u) << "29 frames are less than 0.5 s";
    Step();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1], std::make_pair(std::string("vlogo=1"), uint64_t{31}));
    EXPECT_EQ(heard[2].first, "unset=");
}

TEST_F(ChannelTest, CallbacksOfOwnersThatAreGoneAreDropped) {
    Install();
    Probe* owner = NewProbe();
    int calls = 0;
    sim->OpenAd("rotary_mfzs", owner, [&](AdResult) { ++calls; });        // full-screen
    sim->OpenAd("banner", owner, [&](AdResult) { ++calls; });             // banner
    sim->GetCustomSwitch("vlogo", owner, [&](const std::string&) { ++calls; });
    sim->SetGameConfigCallback(owner, [&](bool) { ++calls; });
    sim->InitGameConfig();
    // The owner goes before a single frame has passed, so all four callbacks are still pending.
    // Only the callbacks are dropped: the ad, the banner and the server request run their course
    // without it.
    world.DestroyImmediate(owner->gameObject());
    Step(5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(world.paused()) << "the ad still ends and the game resumes";
    EXPECT_TRUE(sim->banners().contains("banner")) << "the banner shows all the same";
    EXPECT_TRUE(sim->gameConfigArrived());
}

TEST_F(ChannelTest, NetworkComesUpOnItsSchedule) {
    eng::ChannelSdkConfig c;
    c.network = false;
    c.networkUpAfter = 5;
    Install(c);
    // Starts as neither empty nor a switch value, so that "no answer yet" can be told from the
    // empty answer expected below.
    std::string vlogo = "unanswered";
    sim->GetCustomSwitch("vlogo", nullptr, [&](const std::string& v) { vlogo = v; });
    Step(299);  // 4.98 s
    EXPECT_FALSE(sim->IsHaveNet());
    EXPECT_FALSE(sim->IsAdReady("rotary_mfzs")) << "no ad without network";
    EXPECT_EQ(vlogo, "") << "a switch read offline answers empty";
    Step();
    EXPECT_TRUE(sim->IsHaveNet());
    EXPECT_TRUE(sim->IsAdReady("rotary_mfzs"));

    // Real time counts, also while the game is paused.
    sim->config().networkUpAfter = 10;
    world.SetPaused(eng::PauseReason::Focus, true);
    // The 300 steps taken so far are 5 s. These 5 s pass with the game paused and bring the total
    // to the 10 s just set.
    StepSeconds(5.0f);
    EXPECT_TRUE(sim->IsHaveNet());
}

TEST_F(ChannelTest, VideoResultCodes) {
    struct Case {
        const char* what;
        const char* position;
        AdResult expected;
        bool pausesGame;
    };
    eng::ChannelSdkConfig c;
    // Two routes lead to a not-ready answer: a result set for the position, as for "skin", and
    // membership in notReady, as for "box_mfzs". A position with neither, such as "rotary_mfzs",
    // falls back to the general result.
    c.results["double_mfzs"] = AdResult::Failed;
    c.results["skin"] = AdResult::NotReady;
    c.notReady.insert("box_mfzs");
    const Case cases[] = {
        {"ready, global success", "rotary_mfzs", AdResult::Success, true},
        {"per-position failure", "double_mfzs", AdResult::Failed, false},
        {"per-position not ready", "skin", AdResult::NotReady, false},
        {"never ready", "box_mfzs", AdResult::NotReady, false},
    };
    Install(c);
    for (const Case& k : cases) {
        std::vector<AdResult> got;
        bool paused = false;
        sim->OpenAd(k.position, nullptr, [&](AdResult r) { got.push_back(r); });
        // Four frames are enough for an ad to come up, end and answer. The pause is collected on
        // each frame because a successful ad has already let the game resume by the end of the
        // loop.
        for (int i = 0; i < 4; ++i) {
            Step();
            paused = paused || world.paused();
        }
        // Comparing the whole list also catches a callback that runs twice or not at all.
        EXPECT_EQ(got, std::vector<AdResult>{k.expected}) << k.what;
        EXPECT_EQ(paused, k.pausesGame) << k.what;
        const eng::LoggedEvent* e = log.Last(EventSink::Ad, "open_ad");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->position, k.position);
        EXPECT_EQ(e->result, eng::AdResultName(k.expected)) << k.what;
    }
    // The numeric values are pinned as well as the names, so reordering or renumbering the enum
    // fails here.
    EXPECT_EQ(static_cast<int>(AdResult::NotReady), -1);
    EXPECT_EQ(static_cast<int>(AdResult::Success), 0);
    EXPECT_EQ(static_cast<int>(AdResult::Failed), 1);

    // Offline nothing is ready.
    sim->config().network = false;
    std::vector<AdResult> got;
    sim->OpenAd("rotary_mfzs", nullptr, [&](AdResult r) { got.push_back(r); });
    Step();
    EXPECT_EQ(got, std::vector<AdResult>{AdResult::NotReady});
}

TEST_F(ChannelTest, AFullScreenAdPausesTheGameWhileItIsUp) {
    eng::ChannelSdkConfig c;
    // With the request made on frame 1, the ad is up on frames 2, 3 and 4, and it ends on frame 5.
    c.adFrames = 3;
    Install(c);
    Probe* probe = NewProbe();
    Step();
    std::vector<uint64_t> rewarded;
    sim->OpenAd("mission_mfzs", probe, [&](AdResult r) {
        EXPECT_FALSE(world.paused()) << "the game has resumed when the reward comes";
        if (r == AdResult::Success) rewarded.push_back(frame());
    });
    EXPECT_FALSE(world.paused()) << "nothing changes inside the call";
    EXPECT_EQ(sim->queuedAds(), 1u);

    Step();  // frame 2: the ad comes up at the frame's start
    ASSERT_NE(sim->showingAd(), nullptr);
    EXPECT_EQ(sim->showingAd()->position, "mission_mfzs");
    EXPECT_TRUE(world.paused());
    const int updatesWhenUp = probe->updates;
    const double gameTime = world.time().time;
    Step(2);  // frames 3 and 4: up, the game frozen
    EXPECT_TRUE(world.paused());
    EXPECT_TRUE(rewarded.empty());
    Step();  // frame 5: three frames up; it ends, the game resumes, the reward comes
    EXPECT_EQ(rewarded, std::vector<uint64_t>{5});
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(sim->showingAd(), nullptr);
    // The count still stands on frame 5, although the game resumed during it. The probe's next
    // update comes one frame later.
    EXPECT_EQ(probe->updates, updatesWhenUp) << "no update while the ad was up";
    EXPECT_EQ(world.time().time, gameTime);
    Step();
    EXPECT_EQ(probe->updates, updatesWhenUp + 1);
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
}

TEST_F(ChannelTest, AdsQueueOneAtATimeAndCanBeClosed) {
    eng::ChannelSdkConfig c;
    c.adSeconds = 2.0;
    Install(c);
    std::vector<std::string> heard;
    // Both requests are made before any step, so the second has to wait for the first to end.
    sim->OpenAd("game_win", nullptr, [&](AdResult r) { heard.push_back(std::string("game_win ") + std::string(eng::AdResultName(r))); });
    sim->OpenAd("activity_win", nullptr, [&](AdResult r) { heard.push_back(std::string("activity_win ") + std::string(eng::AdResultName(r))); });
    Step();
    ASSERT_NE(sim->showingAd(), nullptr);
    EXPECT_NEAR(sim->showingSecondsLeft(), 2.0, 1e-9);
    StepSeconds(1.0f);
    // The tolerance is wider than before because the remaining time has now been reduced over many
    // small float steps.
    EXPECT_NEAR(sim->showingSecondsLeft(), 1.0, 1e-4);
    // Closing from the overlay counts as success even with about a second left, while CloseAd
    // below, called by the game, yields a failure. Both results are heard on the following step.
    sim->CloseShowingAd();  // the overlay's close button
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{"game_win success"});
    EXPECT_EQ(sim->showingAd(), nullptr) << "the next waits a frame";
    Step();
    ASSERT_NE(sim->showingAd(), nullptr);
    EXPECT_EQ(sim->showingAd()->position, "activity_win");
    sim->CloseAd("activity_win");  // the game closes it before its end
    Step();
    EXPECT_EQ(heard.back(), "activity_win failed");
    EXPECT_FALSE(world.paused());
}

TEST_F(ChannelTest, LevelRule) {
    eng::ChannelSdkConfig c;
    // The general rule applies to positions without an entry of their own, such as
    // "activity_fail". "game_win" at level 3 passes the general minimum of 2 but is refused by its
    // own minimum of 4.
    c.levelRule.minLevel = 2;
    c.levelRules["game_win"].minLevel = 4;
    // A list admits just the levels named in it: level 4 is refused although it lies between 3 and
    // 6 and above the general minimum.
    c.levelRules["level_fail"].levels = {3, 6};
    Install(c);
    const struct {
        const char* position;
        int level;
        bool allowed;
    } cases[] = {
        {"activity_fail", 1, false}, {"activity_fail", 2, true}, {"game_win", 3, false}, {"game_win", 4, true},
        {"level_fail", 3, true},     {"level_fail", 4, false},   {"level_fail", 6, true},
    };
    for (const auto& k : cases)
        EXPECT_EQ(sim->MayOpenAtLevel(k.position, k.level), k.allowed) << k.position << " at " << k.level;
}

TEST_F(ChannelTest, NativeAdsOpenWhenReadyAndClose) {
    eng::ChannelSdkConfig c;
    c.network = false;
    Install(c);
    const eng::NativeAdRect rect{290, 1820, 500, 500, 1080, 2340};
    // Both are requested offline. Without whenReady the request is given up, while with it the ad
    // is kept in nativeAds() unshown and logged as "waiting".
    sim->OpenNativeAd("load_msg", rect, /*whenReady=*/false);
    sim->OpenNativeAd("mini_video", rect, /*whenReady=*/true);
    EXPECT_EQ(log.Last(EventSink::Ad, "open_native")->result, "waiting");
    Step(3);
    ASSERT_EQ(sim->nativeAds().size(), 1u) << "only the one that waits for readiness";
    EXPECT_FALSE(sim->nativeAds()[0].shown);
    // The kept ad needs no second request: it is shown on the first step after the network
    // returns.
    sim->config().network = true;
    Step();
    EXPECT_TRUE(sim->nativeAds()[0].shown);
    EXPECT_EQ(sim->nativeAds()[0].rect.y, 1820);
    // A native ad leaves the list inside the call, with no step in between, unlike a full-screen
    // ad, whose end is reported on the next step.
    sim->CloseAd("mini_video");
    EXPECT_TRUE(sim->nativeAds().empty());
}

TEST_F(ChannelTest, ServerConfigurationAndGarbageAnswers) {
    eng::ChannelSdkConfig c;
    c.serverValues["cp"] = "30";
    c.serverDelay = 1.0;
    Install(c);
    std::vector<bool> arrivals;
    sim->SetGameConfigCallback(nullptr, [&](bool ok) { arrivals.push_back(ok); });
    sim->InitGameConfig();
    // Until the server delay has run out, a key that the server does hold reads as empty, just
    // like an unknown key.
    EXPECT_EQ(sim->GetConfigValue("cp"), "");
    StepSeconds(1.0f);
    EXPECT_EQ(arrivals, std::vector<bool>{true});
    EXPECT_EQ(sim->GetConfigValue("cp"), "30");
    EXPECT_EQ(sim->GetConfigValue("other"), "");

    // Garbage replaces switch answers and also the value of "cp" that had already arrived.
    sim->config().garbageAnswers = true;
    std::string vlogo;
    sim->GetCustomSwitch("vlogo", nullptr, [&](const std::string& v) { vlogo = v; });
    Step();
    EXPECT_NE(vlogo, "");
    EXPECT_NE(vlogo, "0");
    EXPECT_NE(vlogo, "1");
    EXPECT_NE(sim->GetConfigValue("cp"), "30");

    // A failed fetch is still reported, as false after the same delay. The callback set once at
    // the top serves both InitGameConfig calls.
    sim->config().serverArrives = false;
    sim->InitGameConfig();
    StepSeconds(1.0f);
    EXPECT_EQ(arrivals, (std::vector<bool>{true, false}));
}

TEST_F(ChannelTest, EventReportsDialogsAndExit) {
    eng::ChannelSdkConfig c;
    c.exitDialog = true;
    c.exitConfirms = true;
    Install(c);
    sim->ReportEvent("app_home_show");
    sim->ReportEventWithAttrs("self_ingame", {{"level", "7"}, {"type", "3"}});
    sim->ReportEventWithLabel("app_loading_show", "first");
    // No step has been taken, so the three reports must have been logged within their calls. The
    // size is asserted first because the lines below index into the list.
    const auto& e = log.events();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].sink, EventSink::Channel);
    EXPECT_TRUE(e[0].attrs.empty());
    EXPECT_EQ(e[1].attrs.at("level"), "7");
    EXPECT_EQ(e[2].label, "first");

    sim->ShowDebugDialog();
    sim->Vibrate(30);
    sim->ShowToast("hello");
    EXPECT_EQ(sim->pagesOpened().back(), "debug_dialog");
    EXPECT_EQ(sim->vibrations().back(), 30);
    EXPECT_EQ(sim->toasts().back().text, "hello");

    ASSERT_TRUE(sim->IsExitDialogSupported());
    // exitConfirms settles the player's answer in advance, so a single step after opening the
    // dialog brings the quit request.
    sim->OpenExitDialog();
    EXPECT_FALSE(world.quitRequested()) << "the player confirms on a later frame";
    Step();
    EXPECT_TRUE(world.quitRequested());
}

}  // namespace
