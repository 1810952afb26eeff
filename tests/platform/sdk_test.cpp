// The event log, the SDK configuration file and the simulated mediation SDK.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/event_log.h"
#include "platform/mediation_sdk.h"
#include "platform/sdk_config.h"
#include "support/world_fixture.h"

namespace fs = std::filesystem;
using eng::EventSink;

namespace {

// Covers the path from configuration to recorded events: SDK settings are read from JSON or built
// in code, they drive a simulated mediation SDK, and that SDK reports into an event log. The log
// is tested alone first, both in memory and as one JSON object per line on disk. For the SDK, a
// world is stepped frame by frame; requests are made between or during frames and their answers
// arrive as events on later steps, so checks on them follow a Step. Files go into a scratch folder
// that lasts as long as its fixture.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters with a unique name, so it needs a writable
        // buffer rather than a constant string.
        std::string tmpl = (fs::temp_directory_path() / "sdk_test_XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // With an error code remove_all reports failure without throwing a filesystem error; an
        // exception leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Gives one entry per line, and an empty list when the file cannot be opened. A half-written line
// fails the test through the parser's exception.
std::vector<nlohmann::json> ReadJsonLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));  // throws on a bad line
    return out;
}

// Replaces earlier contents. The stream is a temporary, so the text is flushed and closed when the
// statement ends and can be read straight away.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// ---- event log --------------------------------------------------------------------

class EventLogTest : public test::WorldTest {
protected:
    TempDir dir;
    // Declared after dir, so it is destroyed first and the log is gone before its folder is
    // removed.
    eng::EventLog log;
};

TEST_F(EventLogTest, EachEventIsOneFlushedJsonLineWithItsFields) {
    const fs::path file = dir / "logs/events.jsonl";  // the folder is created
    std::string error;
    ASSERT_TRUE(log.Open(file.string(), &error)) << error;
    // Three steps fix the stamps checked below: frame 3 and a time of 3/60 = 0.05 seconds. No step
    // follows, so all six events share them.
    Step(3);
    log.Analytics("KeepButtonClicked:level_3:2", 1200.0);
    log.Analytics("level_started", std::nullopt, "level_3");
    log.Channel("self_ingame", {{"level", "3"}, {"type", "2"}});
    log.Channel("labelled", {}, "a label");
    log.Ad("open_ad", "rotary_mfzs", "success");
    // The byte 0xff never occurs in UTF-8, and nlohmann's dump throws on such text unless it is
    // told to handle it otherwise.
    log.Analytics("bad \xff bytes");  // not UTF-8: still a valid line

    // Read while the log is still open: every line is already on disk.
    auto lines = ReadJsonLines(file);
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& j : lines) {
        EXPECT_EQ(j["frame"], 3);
        EXPECT_NEAR(j["t"].get<double>(), 3.0 / 60.0, 1e-6);
    }
    EXPECT_EQ(lines[0]["sink"], "analytics");
    EXPECT_EQ(lines[0]["name"], "KeepButtonClicked:level_3:2");
    EXPECT_EQ(lines[0]["value"], 1200.0);
    // A field that was not given is left out of the line instead of being written as null.
    EXPECT_FALSE(lines[0].contains("level"));
    EXPECT_EQ(lines[1]["level"], "level_3");
    EXPECT_FALSE(lines[1].contains("value"));
    EXPECT_EQ(lines[2]["sink"], "channel");
    EXPECT_EQ(lines[2]["attrs"], (nlohmann::json{{"level", "3"}, {"type", "2"}}));
    EXPECT_EQ(lines[3]["label"], "a label");
    EXPECT_FALSE(lines[3].contains("attrs"));
    EXPECT_EQ(lines[4]["sink"], "ad");
    EXPECT_EQ(lines[4]["position"], "rotary_mfzs");
    EXPECT_EQ(lines[4]["result"], "success");

    // The same events are kept in memory for tests.
    ASSERT_EQ(log.events().size(), 6u);
    EXPECT_EQ(log.Count(EventSink::Channel, "self_ingame"), 1u);
    EXPECT_EQ(log.Last(EventSink::Ad, "open_ad")->position, "rotary_mfzs");
    // Last returns a pointer that is null when no event matches, so callers must check it unless a
    // match is certain.
    EXPECT_EQ(log.Last(EventSink::Ad, "no_such"), nullptr);
}

TEST_F(EventLogTest, ReopeningAppendsAndAFailedOpenKeepsEventsInMemory) {
    const fs::path file = dir / "events.jsonl";
    std::string error;
    ASSERT_TRUE(log.Open(file.string(), &error));
    log.Analytics("first");
    log.Close();
    eng::EventLog second;
    // The second log opens the same path after the first has closed. Two lines afterwards show
    // that opening appends and does not truncate.
    ASSERT_TRUE(second.Open(file.string(), &error));
    second.Analytics("second");
    auto lines = ReadJsonLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "second");

    // "plain" is an ordinary file, so a path that uses it as a folder cannot be opened. This fails
    // whatever permissions the tests run with.
    WriteFile(dir / "plain", "x");
    eng::EventLog broken;
    EXPECT_FALSE(broken.Open((dir / "plain/events.jsonl").string(), &error));
    EXPECT_NE(error.find("plain/events.jsonl"), std::string::npos) << error;
    broken.Analytics("kept");
    EXPECT_EQ(broken.Count(EventSink::Analytics, "kept"), 1u);
}

TEST_F(EventLogTest, MemoryLimitDropsTheOldestHalf) {
    log.SetMemoryLimit(4);
    // The fifth event exceeds the limit of 4, so the two oldest, e0 and e1, go and e2 to e4
    // remain. Dropping half at a time means that trimming does not happen on every further event.
    for (int i = 0; i < 5; ++i) log.Analytics("e" + std::to_string(i));
    ASSERT_EQ(log.events().size(), 3u);
    EXPECT_EQ(log.events().front().name, "e2");
    EXPECT_EQ(log.events().back().name, "e4");
}

// ---- configuration file -------------------------------------------------------

class SdkConfigTest : public test::WorldTest {
protected:
    TempDir dir;
};

TEST_F(SdkConfigTest, BadFilesGiveAClearErrorAndTheDefaults) {
    struct Case {
        const char* what;
        const char* text;  // null: the file does not exist
        const char* errorPart;
    };
    const Case cases[] = {
        {"missing file", nullptr, "cannot be read"},
        {"malformed", "{\"channel\": {\"name\": \"oppo\",,}}", "not valid JSON"},
        {"truncated", "{\"mediation\": {\"remote\": {", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"not an object", "[1, 2]", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / "bad.json";
        // All cases share one file name, so the text of the case before must go first. Removing a
        // file that is not there is no error.
        fs::remove(file);
        // Null leaves the file missing, while "" creates an empty one; the two give different
        // messages.
        if (c.text) WriteFile(file, c.text);
        std::string error;
        eng::SdkConfig config = eng::SdkConfig::Load(file.string(), &error);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.what << ": the message names the file";
        EXPECT_EQ(config.channel.name, "sim") << c.what;
        EXPECT_TRUE(config.mediation.initialised) << c.what;
    }
    // Starting with text in the variable shows that Load clears it on success and does not just
    // leave it alone.
    std::string error = "stale";
    eng::SdkConfig::Load("", &error);
    EXPECT_EQ(error, "") << "no --sdk-config: the defaults, without complaint";
    // Checked after all the cases: an unreadable or malformed file is reported through the error
    // argument alone, not in the world's error list.
    EXPECT_TRUE(errors.empty());
}

TEST_F(SdkConfigTest, ReadsEverySectionWithCommentsAllowed) {
    const fs::path file = dir / "sdk.json";
    WriteFile(file, R"({
        // The remote values the game is tuned with.
        "mediation": {"initialised": true, "init_delay_frames": 4, "gdpr_region": true,
                      "rewarded_result": "failed",
                      "remote": {"I_CAR_VALUE_MULTIPLIER": 2, "B_SKIN_RV_ON": false,
                                 "S_KEEPCAR_BUTTON_TEXT": "keep", "F_RATE": 0.5}},
        /* the channel */
        "channel": {"name": "oppo2", "network": false, "network_up_after": 5,
                    "ads": {"ready": ["rotary_mfzs", "game_win"], "not_ready": ["game_win"],
                            "result": "failed", "results": {"rotary_mfzs": "success"},
                            "min_level": 2, "levels": {"game_win": 3, "level_fail": [2, 4]},
                            "show_frames": 3, "show_seconds": 1.5},
                    "switches": {"vlogo": 0}, "switch_delay": 0.25,
                    "server": {"cp": "30"}, "server_arrives": false, "garbage_answers": true,
                    "identity": {"app_name": "Test"}, "exit_dialog": true}
    })");
    std::string error;
    eng::SdkConfig c = eng::SdkConfig::Load(file.string(), &error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(errors.empty()) << errors.front();

    EXPECT_EQ(c.mediation.initDelayFrames, 4);
    EXPECT_TRUE(c.mediation.gdprRegion);
    EXPECT_EQ(c.mediation.rewardedResult, eng::AdResult::Failed);
    // std::get throws if the variant holds another type, so these lines check the stored type as
    // well as the value: 2 is kept as an integer and 0.5 as a double.
    EXPECT_EQ(std::get<long long>(c.mediation.remote.at("I_CAR_VALUE_MULTIPLIER")), 2);
    EXPECT_EQ(std::get<bool>(c.mediation.remote.at("B_SKIN_RV_ON")), false);
    EXPECT_EQ(std::get<std::string>(c.mediation.remote.at("S_KEEPCAR_BUTTON_TEXT")), "keep");
    EXPECT_EQ(std::get<double>(c.mediation.remote.at("F_RATE")), 0.5);

    const auto& ch = c.channel;
    EXPECT_EQ(ch.name, "oppo2");
    EXPECT_FALSE(ch.network);
    EXPECT_EQ(ch.networkUpAfter, 5);
    // No key in the text sets allReady by name; it comes out false when a list of ready positions
    // is given.
    EXPECT_FALSE(ch.allReady);
    EXPECT_EQ(ch.ready.size(), 2u);
    EXPECT_TRUE(ch.notReady.contains("game_win"));
    EXPECT_EQ(ch.result, eng::AdResult::Failed);
    EXPECT_EQ(ch.results.at("rotary_mfzs"), eng::AdResult::Success);
    // min_level next to the ads is the general rule, and "levels" overrides it by position. A
    // plain number there becomes a minimum level, as with 3, while an array becomes an explicit
    // list, as with 2 and 4.
    EXPECT_EQ(ch.levelRule.minLevel, 2);
    EXPECT_EQ(ch.levelRules.at("game_win").minLevel, 3);
    EXPECT_EQ(ch.levelRules.at("level_fail").levels, (std::vector<int>{2, 4}));
    EXPECT_EQ(ch.adFrames, 3);
    EXPECT_EQ(ch.adSeconds, 1.5);
    EXPECT_EQ(ch.switches.at("vlogo"), "0");  // a number is taken as its text
    EXPECT_EQ(ch.switchDelay, 0.25);
    EXPECT_EQ(ch.serverValues.at("cp"), "30");
    EXPECT_FALSE(ch.serverArrives);
    EXPECT_TRUE(ch.garbageAnswers);
    EXPECT_EQ(ch.identity.appName, "Test");
    // The text gives only app_name, so the other identity fields keep their defaults; a section
    // need not be complete.
    EXPECT_EQ(ch.identity.packageName, "com.showroomrush.sim");
    EXPECT_TRUE(ch.exitDialog);
}

TEST_F(SdkConfigTest, UnknownKeysAndWrongKindsAreWarnedAboutAndTheRestApplies) {
    std::string error;
    // Remote values are checked against the key's prefix: "two" under I_ and 3 under B_ both draw
    // a warning, as does an array, which is no kind of remote value.
    eng::SdkConfig c = eng::SdkConfig::Parse(R"({
        "mediaton": {},
        "mediation": {"init_delay_frames": 0, "initialised": "yes", "remote": {"I_X": "two", "B_Y": 3, "L": [1]}},
        "channel": {"name": "xiaomi", "netwrk": true, "switch_delay": -1,
                    "ads": {"result": "great", "levels": {"game_win": []}, "show_frames": 2}}
    })", "inline", &error);
    EXPECT_EQ(error, "");
    const char* expected[] = {"mediaton", "mediation.init_delay_frames", "mediation.initialised",
                              "mediation.remote.I_X", "mediation.remote.B_Y", "mediation.remote.L",
                              "channel.netwrk", "channel.switch_delay", "channel.ads.result",
                              "channel.ads.levels.game_win"};
    for (const char* path : expected) {
        bool found = false;
        // Source name and key path must stand in the same message; finding them in two different
        // warnings does not count.
        for (const auto& e : errors) found = found || (e.find("inline") != std::string::npos && e.find(path) != std::string::npos);
        EXPECT_TRUE(found) << "no warning about " << path;
    }
    // Equal counts rule out extra warnings, for example about the valid name or show_frames beside
    // the bad keys.
    EXPECT_EQ(errors.size(), std::size(expected));
    // Values in error keep their defaults; the good ones around them apply.
    EXPECT_EQ(c.mediation.initDelayFrames, 1);
    // The text "yes" is not taken as a boolean, so the default of true stays.
    EXPECT_TRUE(c.mediation.initialised);
    EXPECT_FALSE(c.mediation.remote.contains("L"));
    EXPECT_EQ(c.channel.name, "xiaomi");
    EXPECT_EQ(c.channel.switchDelay, 0);
    EXPECT_EQ(c.channel.result, eng::AdResult::Success);
    // An empty list gives no rule at all, rather than one that matches no level.
    EXPECT_FALSE(c.channel.levelRules.contains("game_win"));
    EXPECT_EQ(c.channel.adFrames, 2);
}

TEST(RemoteValueTest, ReadsAsEachTypeOrAsAbsent) {
    using V = eng::RemoteValue;
    EXPECT_EQ(eng::RemoteAsInt(V{2LL}), 2);
    EXPECT_EQ(eng::RemoteAsInt(V{std::string("2")}), 2);
    // A double is accepted when it is whole; 2.5 is absent, not rounded.
    EXPECT_EQ(eng::RemoteAsInt(V{2.0}), 2);
    EXPECT_EQ(eng::RemoteAsInt(V{2.5}), std::nullopt);
    // Five billion is above the largest 32-bit int, 2147483647, so it reads as absent instead of
    // wrapping round.
    EXPECT_EQ(eng::RemoteAsInt(V{5000000000LL}), std::nullopt);
    // The whole text has to be a number; the leading 2 is not enough.
    EXPECT_EQ(eng::RemoteAsInt(V{std::string("2x")}), std::nullopt);
    EXPECT_EQ(eng::RemoteAsInt(V{true}), std::nullopt);
    EXPECT_EQ(eng::RemoteAsFloat(V{std::string("0.25")}), 0.25f);
    // The C and C++ text-to-float functions accept "nan", so it has to be turned away separately.
    EXPECT_EQ(eng::RemoteAsFloat(V{std::string("nan")}), std::nullopt);
    EXPECT_EQ(eng::RemoteAsBool(V{std::string("True")}), true);
    EXPECT_EQ(eng::RemoteAsBool(V{0LL}), false);
    // Numbers are not truthy here: 0 reads as false, but 2 is absent.
    EXPECT_EQ(eng::RemoteAsBool(V{2LL}), std::nullopt);
    EXPECT_EQ(eng::RemoteAsBool(V{std::string("yes")}), std::nullopt);
    EXPECT_EQ(eng::RemoteAsString(V{7LL}), "7");
    EXPECT_EQ(eng::RemoteAsString(V{false}), "false");
}

// ---- mediation SDK -------------------------------------------------------------------

class Owner : public eng::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        // The callback is moved out before it is called, so it runs for one frame only. It may set
        // a new onUpdate from inside without destroying the function that is running.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

class MediationTest : public test::WorldTest {
protected:
    // Only the mediation part is taken from the caller; the channel keeps its defaults. Tests must
    // call this before using sim, which is null until then.
    void Install(eng::MediationSdkConfig m = {}) {
        eng::SdkConfig config;
        config.mediation = std::move(m);
        eng::InstallSdks(world, config, &log);
        // The concrete simulator offers controls the tests need, such as config() and
        // CloseInterstitial(), while game-side calls go through MediationSdk::Get().
        sim = world.GetService<eng::SimMediationSdk>();
    }
    Owner* NewOwner() { return world.CreateObject("Owner")->AddComponent<Owner>(); }
    uint64_t frame() { return world.time().frameCount; }

    eng::EventLog log;
    eng::SimMediationSdk* sim = nullptr;
};

TEST_F(MediationTest, RemoteConfigArrivesAfterItsDelayAndOnlyLiveOwnersHearIt) {
    eng::MediationSdkConfig m;
    m.initDelayFrames = 3;
    m.remote["I_CAR_VALUE_MULTIPLIER"] = 2LL;
    Install(m);
    eng::MediationSdk& sdk = eng::MediationSdk::Get();
    std::vector<uint64_t> heard;
    Owner* gone = NewOwner();
    sdk.onRemoteConfigInitialised.Subscribe(this->NewOwner(), [&] { heard.push_back(frame()); });
    sdk.onRemoteConfigInitialised.Subscribe(gone, [&] { ADD_FAILURE() << "its owner is gone"; });
    // Destroyed after subscribing but before the event, so its handler must be skipped when the
    // event fires on frame 3.
    world.DestroyImmediate(gone->gameObject());

    for (int f = 1; f <= 2; ++f) {
        Step();
        EXPECT_FALSE(sdk.RemoteConfigInitialised()) << "frame " << f;
        EXPECT_EQ(sdk.GetRemoteInt("I_CAR_VALUE_MULTIPLIER", 1), 1) << "the default until it arrives";
    }
    Step();
    EXPECT_EQ(heard, (std::vector<uint64_t>{3}));
    EXPECT_TRUE(sdk.RemoteConfigInitialised());
    EXPECT_EQ(sdk.GetRemoteInt("I_CAR_VALUE_MULTIPLIER", 1), 2);
    EXPECT_EQ(sdk.GetRemoteInt("I_UNSET", 7), 7);
    Step(5);
    EXPECT_EQ(heard.size(), 1u) << "the event fires once";
}

TEST_F(MediationTest, ConfigurationThatNeverArrivesAndNoSdkAtAllGiveDefaults) {
    // Get() works with nothing installed: it answers with the caller's defaults, and the
    // DesignEvent below is simply dropped.
    EXPECT_FALSE(eng::MediationSdk::Get().RemoteConfigInitialised()) << "no SDK installed";
    EXPECT_EQ(eng::MediationSdk::Get().GetRemoteString("S_X", "dflt"), "dflt");
    eng::MediationSdk::Get().DesignEvent("dropped");

    eng::MediationSdkConfig m;
    m.initialised = false;
    // A value is configured, yet GetRemoteInt below must still give 1, because the configuration
    // never counts as arrived.
    m.remote["I_X"] = 5LL;
    Install(m);
    bool heard = false;
    // A null owner ties the handler to no component's lifetime.
    eng::MediationSdk::Get().onRemoteConfigInitialised.Subscribe(nullptr, [&] { heard = true; });
    Step(30);
    EXPECT_FALSE(heard);
    EXPECT_EQ(eng::MediationSdk::Get().GetRemoteInt("I_X", 1), 1);
    EXPECT_TRUE(log.events().empty());
}

TEST_F(MediationTest, AnalyticsEventsGoToTheLog) {
    Install();
    eng::MediationSdk& sdk = eng::MediationSdk::Get();
    sdk.GameplayStarted();
    sdk.LevelStarted("level_4");
    sdk.DesignEvent("SellCarClicked:level_4:1", 350.0f);
    sdk.DesignEvent("BonusLevelStarted");
    sdk.LevelCompleted("level_4");
    sdk.MainMenuLoaded();
    sdk.SuggestedRewardedAd("LevelEndSell_Reward");

    const auto& e = log.events();
    // One event for each of the seven calls, in call order. There was no Step, so analytics are
    // logged within the call, unlike ad answers.
    ASSERT_EQ(e.size(), 7u);
    for (const auto& ev : e) EXPECT_EQ(ev.sink, EventSink::Analytics);
    EXPECT_EQ(e[0].name, "gameplay_started");
    EXPECT_EQ(e[1].name, "level_started");
    EXPECT_EQ(e[1].level, "level_4");
    EXPECT_EQ(e[2].name, "SellCarClicked:level_4:1");
    EXPECT_EQ(e[2].value, 350.0);
    EXPECT_FALSE(e[3].value.has_value());
    EXPECT_EQ(e[4].level, "level_4");
    EXPECT_EQ(e[5].name, "main_menu_loaded");
    EXPECT_EQ(e[6].position, "LevelEndSell_Reward");
}

TEST_F(MediationTest, AdEventsArriveOnLaterFramesNeverInsideTheCall) {
    Install();
    eng::MediationSdk& sdk = eng::MediationSdk::Get();
    std::vector<std::string> seen;
    bool inCall = false;
    Owner* owner = NewOwner();
    // inCall is true only around the three requests below, so a handler run from inside one of
    // them would record "IN CALL".
    sdk.onBannerLoaded.Subscribe(owner, [&](const std::string&) { seen.push_back(inCall ? "IN CALL" : "banner"); });
    sdk.onInterstitialShown.Subscribe(owner, [&](const std::string& p) { seen.push_back("shown " + p); });
    sdk.onInterstitialClosed.Subscribe(owner, [&] { seen.push_back("closed"); });
    sdk.onRewardedVideoPaid.Subscribe(owner, [&](const eng::MediationReward& r) { seen.push_back("paid " + r.placement); });
    Step();
    inCall = true;
    sdk.LoadBanner(eng::BannerPosition::Bottom);
    sdk.ShowInterstitial("ShowroomWalkInter");
    sdk.ShowRewardedVideo("Segway_Reward");
    inCall = false;
    EXPECT_TRUE(seen.empty());
    Step();
    // One step answers all three requests in the order they were made; the reward does not wait
    // for the interstitial to close.
    EXPECT_EQ(seen, (std::vector<std::string>{"banner", "shown ShowroomWalkInter", "paid Segway_Reward"}));
    EXPECT_EQ(sim->interstitialShowing(), "ShowroomWalkInter");
    EXPECT_TRUE(world.paused()) << "an interstitial covers the game";
    // By default an interstitial stays up for one frame: shown on the previous step, closed on
    // this one.
    Step();
    EXPECT_EQ(seen.back(), "closed");
    EXPECT_EQ(sim->interstitialShowing(), "");
    EXPECT_TRUE(sim->bannerLoaded());
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(log.Last(EventSink::Ad, "interstitial")->position, "ShowroomWalkInter");

    // Handlers of an owner that unsubscribed, or is gone, hear nothing more.
    sdk.UnsubscribeAll(owner);
    sdk.ShowInterstitial("again");
    Step(3);
    // Still the four entries from before: banner, shown, paid and closed.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MediationTest, InterstitialHoldsThePauseForItsFramesAndTheNextWaitsForIt) {
    eng::MediationSdkConfig m;
    // With 3 frames the first ad shows on step 1, is still up on step 3 and closes on step 4. The
    // second comes up on step 5, so the game runs unpaused for a frame in between.
    m.interstitialFrames = 3;
    Install(m);
    std::vector<std::string> seen;
    Owner* owner = NewOwner();
    eng::MediationSdk& sdk = eng::MediationSdk::Get();
    sdk.onInterstitialShown.Subscribe(owner, [&](const std::string& p) { seen.push_back(p); });
    sdk.onInterstitialClosed.Subscribe(owner, [&] { seen.push_back("closed"); });
    sdk.ShowInterstitial("first");
    sdk.ShowInterstitial("second");
    Step();
    EXPECT_EQ(sim->interstitialShowing(), "first");
    Step(2);
    EXPECT_TRUE(world.paused()) << "still up for its third frame";
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "closed"}));
    EXPECT_FALSE(world.paused());
    Step();
    EXPECT_EQ(sim->interstitialShowing(), "second") << "the one asked for meanwhile comes up after";
    EXPECT_TRUE(world.paused());
    // Closing early does not fire the event at once; onInterstitialClosed follows on the next
    // step.
    sim->CloseInterstitial();
    Step();
    EXPECT_EQ(seen.back(), "closed") << "the player closed it early";
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(sim->interstitialsShown(), 2);
}

TEST_F(MediationTest, ACallMadeDuringUpdateIsAnsweredOnTheNextFrame) {
    Install();
    std::vector<uint64_t> frames;
    Owner* caller = NewOwner();
    // Brings the world to frame 1, so the callback set next runs in frame 2 and its reward is paid
    // in frame 3.
    Step();
    caller->onUpdate = [&] {
        frames.push_back(frame());
        eng::MediationSdk::Get().ShowRewardedVideo("SlotMachine_Reward");
    };
    eng::MediationSdk::Get().onRewardedVideoPaid.Subscribe(caller, [&](const eng::MediationReward&) {
        frames.push_back(frame());
    });
    Step(3);
    EXPECT_EQ(frames, (std::vector<uint64_t>{2, 3}));
}

TEST_F(MediationTest, RewardedResultsDecideThePayOut) {
    const std::pair<eng::AdResult, bool> cases[] = {
        {eng::AdResult::Success, true}, {eng::AdResult::Failed, false}, {eng::AdResult::NotReady, false}};
    Install();
    for (auto [result, pays] : cases) {
        // The simulator is installed once and reads its settings live, so changing them here
        // affects the next request without a new install.
        sim->config().rewardedResult = result;
        int paid = 0;
        auto id = sim->onRewardedVideoPaid.Subscribe(nullptr, [&](const eng::MediationReward&) { ++paid; });
        // Failed still counts as available: the ad can be asked for but does not pay. Only
        // NotReady makes it unavailable.
        EXPECT_EQ(sim->IsRewardedVideoAvailable(), result != eng::AdResult::NotReady);
        sim->ShowRewardedVideo("KeepAnyway_Reward");
        Step(2);
        EXPECT_EQ(paid, pays ? 1 : 0) << eng::AdResultName(result);
        // The outcome is logged even when nothing is paid.
        EXPECT_EQ(log.events().back().result, eng::AdResultName(result));
        // The handler refers to this round's paid counter, so it must be removed before the
        // counter goes out of scope and the next round adds its own.
        sim->Unsubscribe(id);
    }
}

}  // namespace
