// The channel configuration: channel families, the "vlogo" switch and its
// retries, the "cp" server value and its attempts, "gameconfig.json" read
// once when the network is first found, the cached choice of this run's
// entry, the contact line, and a malformed file treated as empty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "channel/ad.h"
#include "channel/debug.h"
#include "channel/game_configs.h"
#include "channel/game_controller.h"
#include "channel/net_serve.h"
#include "platform/channel_sdk.h"
#include "platform/event_log.h"
#include "platform/scene_loader.h"
#include "platform/sdk_config.h"
#include "platform/ui.h"
#include "platform/web.h"
#include "support/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// A scene with just the start-up controller. Loading it is what sets off the channel work in these
// tests, so the configuration has to be in place beforehand.
constexpr const char* kController = R"({"objects": [
  {"name": "GameController", "components": [{"type": "GameController"}]}]})";
// The text starts as "placeholder", so a test that expects "" shows that LXFS wrote to the label
// and did not merely leave it alone.
constexpr const char* kContactLabel = R"({"objects": [
  {"name": "Contact", "components": [{"type": "Text", "text": "placeholder"}, {"type": "LXFS"}]}]})";

// These are statics and outlive a test's world, so the fixture resets them at both ends and the
// looped tests do it again for each case. The logger goes back on because several tests count the
// errors it writes.
void ResetChannelState() {
    NetServe::Reset();
    AD::isSkipVideo = false;
    debug::enable = true;
}

// Bases are built in order and destroyed in reverse. As the first base of the fixture, the log
// outlives the world whose SDKs hold a pointer to it.
struct LogFirst {
    eng::EventLog log;
};

// Gives each test a world, fresh channel statics and, on request, its own "gameconfig.json".
// Nothing is installed until Start, so a test can ship a file or prepare the configuration before
// the controller wakes.
class NetServeTest : public LogFirst, public test::WorldTest {
protected:
    NetServeTest() {
        ResetChannelState();
        eng::RegisterUIComponents();
        // Remembered before ShipConfig can redirect it. The root is static, so the destructor must
        // put it back for later tests.
        shippedRoot_ = eng::SceneLoader::AssetsRoot();
    }
    ~NetServeTest() override {
        ResetChannelState();
        eng::SceneLoader::SetAssetsRoot(shippedRoot_);
        if (!dir_.empty()) {
            // The overload with an error code keeps a failed removal from throwing out of the
            // destructor.
            std::error_code ec;
            fs::remove_all(dir_, ec);
        }
    }

    // Installs the SDK and web requests, then wakes the start-up controller.
    void Start(eng::ChannelSdkConfig c = {}) {
        eng::InstallWeb(world);
        eng::SdkConfig config;
        config.channel = std::move(c);
        eng::InstallSdks(world, config, &log);
        sim = world.GetService<eng::SimChannelSdk>();
        // A failed ASSERT leaves this helper, not the test that called it. The controller is then
        // not loaded and sim stays null.
        ASSERT_NE(sim, nullptr);
        Load(kController);
    }
    // Points the packaged assets folder at a scratch folder holding this
    // "gameconfig.json".
    void ShipConfig(const std::string& text) {
        // The folder is made on the first call. A second call in the same test overwrites the file
        // under the same root, which is how a test changes the file while the game runs.
        if (dir_.empty()) {
            std::string tmpl = (fs::temp_directory_path() / "net_serve_XXXXXX").string();
            // mkdtemp replaces the six X's in the buffer it is given, hence the writable string
            // and data().
            dir_ = mkdtemp(tmpl.data());
            eng::SceneLoader::SetAssetsRoot(dir_.string());
        }
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller goes on.
        std::ofstream(dir_ / "gameconfig.json") << text;
    }
    // A new contact label's text (the previous one is removed first).
    std::string ContactLabel() {
        // Removed at once, so that the Find below cannot return the old label with its earlier
        // text.
        if (eng::GameObject* old = world.Find("Contact")) world.DestroyImmediate(old);
        Load(kContactLabel);
        return world.Find("Contact")->GetComponent<eng::Text>()->text();
    }
    // The contact line is pasted in without escaping, so it must not contain a quote or a
    // backslash.
    static std::string DefOnly(const std::string& contact) {
        return R"({"configs": [{"channel": "def", "contact_us": ")" + contact + R"("}]})";
    }

    // Null until Start. The looped tests use that to tell the first case, which installs the SDK,
    // from later ones, which replace its configuration.
    eng::SimChannelSdk* sim = nullptr;

private:
    // Empty unless ShipConfig was called, in which case the destructor has a folder to remove.
    fs::path dir_;
    std::string shippedRoot_;
};

TEST_F(NetServeTest, ChannelFamiliesAreExactCaseSensitiveNames) {
    struct Case {
        const char* name;
        bool oppo, xiaomi, review;
    };
    // Spelling is part of the rule: "xioamiml" belongs to the xiaomi family and "xiaomiml" to
    // none. The order matters too: "xiaomi" follows "oppomj", so ChanelSetting has to clear the
    // oppo flag as well as set the other one.
    const Case cases[] = {
        {"oppo", true, false, false},      {"oppo2", true, false, false},    {"oppoml", true, false, false},
        {"oppomj", true, false, false},    {"xiaomi", false, true, false},   {"xiaomimj", false, true, false},
        {"xioamiml", false, true, false},  {"xmyy", false, true, false},     {"Oppo", false, false, false},
        {"OPPO2", false, false, false},    {"oppo ", false, false, false},   {"xiaomiml", false, false, false},
        {"vivo", false, false, false},     {"", false, false, false},        {"common", false, false, true},
        {"Common", false, false, false},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("channel \"") + c.name + "\"");
        // Put back by hand, so that the true left by "common" cannot carry over into "Common",
        // which expects false.
        AD::isSkipVideo = false;
        sim->config().name = c.name;
        NetServe::ChanelSetting();
        EXPECT_EQ(NetServe::isOppoChanel, c.oppo);
        EXPECT_EQ(NetServe::isXiaomiChanel, c.xiaomi);
        EXPECT_EQ(AD::isSkipVideo, c.review) << "only \"common\" is the review package";
    }
}

TEST_F(NetServeTest, VideoIconSwitchReadsZeroOrOneAndRetriesAnythingElseFiveTimes) {
    struct Case {
        const char* what;
        std::optional<std::string> vlogo;  // nullopt: unreadable answers
        bool shown;
        // The expected final GetVideoIconShowTimes. Six means the first read and five retries; a
        // valid answer adds nothing, so "0" and "1" leave it at zero.
        int retries;
    };
    const Case cases[] = {
        {"\"0\" hides the icons", "0", false, 0},
        {"\"1\" shows them", "1", true, 0},
        {"garbage, six reads in a row", std::nullopt, true, 6},
        {"an unset switch", "", true, 6},
        {"a padded zero is not \"0\"", " 0", true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetChannelState();
        // Clears away the previous case's objects before a controller is loaded for this one.
        for (eng::GameObject* root : world.roots()) world.DestroyImmediate(root);
        eng::ChannelSdkConfig config;
        if (c.vlogo) config.switches["vlogo"] = *c.vlogo;
        else config.garbageAnswers = true;
        if (!sim) Start(config);
        else {
            // Replaces the whole configuration, so a "vlogo" value or garbage flag from the
            // previous case does not linger.
            sim->config() = config;
            Load(kController);
        }
        if (c.retries > 0) {
            StepSeconds(10);
            EXPECT_EQ(NetServe::GetVideoIconShowTimes, 4) << "reads 3 s apart: at 0, 3, 6 and 9 s";
        }
        // The sixth read falls at 15 s. Running on to 60 s or more would show a count above six if
        // the retries did not stop.
        StepSeconds(60);
        EXPECT_EQ(NetServe::isVideoIconShow, c.shown);
        EXPECT_EQ(NetServe::GetVideoIconShowTimes, c.retries) << "one count per unreadable answer";
    }
}

TEST_F(NetServeTest, VideoIconSwitchTakesALateValidAnswer) {
    eng::ChannelSdkConfig config;
    config.garbageAnswers = true;
    // The valid "0" is there from the start, but the garbage flag hides it until the test lifts
    // the flag.
    config.switches["vlogo"] = "0";
    Start(config);
    // Four seconds cover the reads at 0 s and 3 s, hence two unreadable answers. The next read, at
    // 6 s, comes after the flag is lifted and gets "0", so the count stays at two.
    StepSeconds(4);
    EXPECT_EQ(NetServe::GetVideoIconShowTimes, 2);
    sim->config().garbageAnswers = false;
    StepSeconds(30);
    EXPECT_FALSE(NetServe::isVideoIconShow);
    EXPECT_EQ(NetServe::GetVideoIconShowTimes, 2);
}

TEST_F(NetServeTest, PlaqueIntervalIsAskedForUpToFiveTimesUntilADecimalArrives) {
    struct Case {
        const char* what;
        std::string cp;
        bool arrives;
        bool garbage;
        bool got;
        float interval;
        int attempts;  // runs of the routine, the one that stops included
    };
    // Spaces around a number are accepted, but "30s" is refused outright and not read as 30.
    // Success takes two runs, one that asks and one that finds the value and stops; failure takes
    // five asking runs and a sixth that gives up.
    const Case cases[] = {
        {"a whole number", "30", true, false, true, 30, 2},
        {"a decimal", " 12.5 ", true, false, true, 12.5f, 2},
        {"text that is no number", "30s", true, false, false, 0, 6},
        {"garbage", "30", true, true, false, 0, 6},
        {"a configuration that never arrives", "30", false, false, false, 0, 6},
        {"no value under the key", "", true, false, false, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the 12.5 from the second case would still be there in the third, which
        // expects an interval of 0.
        ResetChannelState();
        for (eng::GameObject* root : world.roots()) world.DestroyImmediate(root);
        eng::ChannelSdkConfig config;
        // An empty cp leaves the key out altogether, so that case tests a missing value and not an
        // empty one.
        if (!c.cp.empty()) config.serverValues["cp"] = c.cp;
        config.serverArrives = c.arrives;
        config.garbageAnswers = c.garbage;
        if (!sim) Start(config);
        else {
            sim->config() = config;
            Load(kController);
        }
        StepSeconds(60);
        EXPECT_EQ(NetServe::isGetInfo, c.got);
        EXPECT_FLOAT_EQ(NetServe::showAdPlaqueInterval_Time, c.interval);
        EXPECT_EQ(NetServe::showAdPlaqueInterval_Time_Times, c.attempts);
    }
}

TEST_F(NetServeTest, OfflineAtStartReadsTheFileOnceWhenTheNetworkArrives) {
    ShipConfig(DefOnly("first"));
    eng::ChannelSdkConfig config;
    config.network = false;
    config.networkUpAfter = 20;
    config.switches["vlogo"] = "0";
    Start(config);
    Step();
    EXPECT_FALSE(NetServe::isHaveNet);
    EXPECT_FALSE(NetServe::gameConfig) << "offline: no file is read";
    // A label made while offline must not settle this run's entry: once the file is loaded, the
    // same test expects "first".
    EXPECT_EQ(ContactLabel(), "");

    // Checks fall at 0, 15 and 30 s. The network is up from 20 s, yet nothing may change just
    // before 30 s; the further 0.2 s below carries the clock past that check.
    StepSeconds(29.9f);
    EXPECT_FALSE(NetServe::isHaveNet) << "the network came up at 20 s; the check after 15 s is at 30 s";
    EXPECT_FALSE(NetServe::gameConfig);
    EXPECT_TRUE(NetServe::isVideoIconShow);

    StepSeconds(0.2f);
    EXPECT_TRUE(NetServe::isHaveNet);
    ASSERT_TRUE(NetServe::gameConfig);
    EXPECT_EQ(GameConfigs::channelConfig().contact_us, "first");
    EXPECT_FALSE(NetServe::isVideoIconShow) << "the switches are read once online";

    // Once found, the network is not looked for again and the file is not
    // read again, even if both change.
    ShipConfig(DefOnly("second"));
    sim->config().network = false;
    sim->config().networkUpAfter = -1;
    StepSeconds(60);
    EXPECT_TRUE(NetServe::isHaveNet);
    ASSERT_TRUE(NetServe::gameConfig);
    ASSERT_EQ(NetServe::gameConfig->configs.size(), 1u);
    // Looks at the loaded file itself. channelConfig() keeps its first choice, so it would still
    // say "first" even if the file had been read again.
    EXPECT_EQ(NetServe::gameConfig->configs[0].contact_us, "first");
    EXPECT_EQ(ContactLabel(), "first");
}

TEST_F(NetServeTest, ThisRunsEntryIsTheChannelsTheDefaultsOrTheBuiltInOne) {
    struct Case {
        const char* what;
        std::string file;
        std::string channel;
        std::string contact;
    };
    const Case cases[] = {
        {"two entries of one name: the later wins",
         R"({"configs": [{"channel": "oppo", "contact_us": "early"}, {"channel": "def", "contact_us": "d"},
                         {"channel": "oppo", "contact_us": "late"}]})",
         "oppo", "late"},
        {"no entry of the channel: def", R"({"configs": [{"channel": "def", "contact_us": "d"}]})", "vivo", "d"},
        {"neither the channel nor def", R"({"configs": [{"channel": "oppo", "contact_us": "o"}]})", "vivo", ""},
        {"a blank name matches nothing", R"({"configs": [{"channel": " ", "contact_us": "b"}]})", " ", ""},
        {"names are case-sensitive", R"({"configs": [{"channel": "oppo", "contact_us": "o"}]})", "Oppo", ""},
        {"a blank contact line", R"({"configs": [{"channel": "def", "contact_us": "   "}]})", "vivo", ""},
        {"an empty file", "", "oppo", ""},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The choice is cached, so without this the first case's "late" would answer for the cases
        // after it.
        GameConfigs::channelCfg.reset();
        sim->config().name = c.channel;
        // Hands the text over directly, with no file or network involved. ContactLabel then makes
        // the first request for this case's entry.
        NetServe::onLoadedGameConfig(c.file);
        EXPECT_EQ(ContactLabel(), c.contact);
    }
    // The empty text among the cases counts as no entries and logs nothing, unlike malformed JSON.
    // The message is evaluated only on failure, when front() has an element to return.
    EXPECT_TRUE(errors.empty()) << errors.front();

    // The choice is made once: a file loaded later, or another channel name,
    // does not change it.
    GameConfigs::channelCfg.reset();
    sim->config().name = "oppo";
    NetServe::onLoadedGameConfig(R"({"configs": [{"channel": "oppo", "contact_us": "chosen"}]})");
    EXPECT_EQ(GameConfigs::channelConfig().contact_us, "chosen");
    sim->config().name = "vivo";
    NetServe::onLoadedGameConfig(R"({"configs": [{"channel": "def", "contact_us": "later"}]})");
    EXPECT_EQ(GameConfigs::channelConfig().contact_us, "chosen");
    // The later file did replace gameConfig; just the cached entry stayed as it was.
    EXPECT_EQ(NetServe::gameConfig->defaultChannelConfig().contact_us, "later");
}

TEST_F(NetServeTest, EntriesKeepTheInitialValueOfEveryMemberTheyLeaveOut) {
    std::string error;
    auto parsed = GameConfigs::Parse(R"({
        // comments are allowed, unknown members ignored, null means missing
        "configs": [ {"channel": "def"},
                     {"channel": "oppo", "initCoin": -3, "initGems": 2147483647, "iap": false, "skipIAP": true,
                      "notify": false, "oppoHutui": true, "allUnlock": true, "wxLogin": true, "skipAd": true,
                      "skipPlaqueAd": true, "tool": true, "contact_us": "c", "newMember": [1]},
                     {"channel": "vivo", "contact_us": null} ]})",
                                     "gameconfig.json", &error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(parsed->configs.size(), 3u);
    // Copying the built-in entry and changing the name alone lets one comparison cover all the
    // other members.
    ChannelConfig def = GameConfigs::kDefaultChannelConfig;
    def.channel = "def";
    EXPECT_EQ(parsed->configs[0], def);
    EXPECT_TRUE(def.iap && def.notify && !def.skipAd && def.initCoin == 0);
    const ChannelConfig& o = parsed->configs[1];
    EXPECT_EQ(o.initCoin, -3);
    // The largest 32-bit int is still accepted; the malformed-file test has 4294967296 refused.
    EXPECT_EQ(o.initGems, 2147483647);
    EXPECT_TRUE(!o.iap && o.skipIAP && !o.notify && o.oppoHutui && o.allUnlock && o.wxLogin && o.skipAd &&
                o.skipPlaqueAd && o.tool);
    EXPECT_EQ(o.contact_us, "c");
    EXPECT_EQ(parsed->configs[2].contact_us, "");
    EXPECT_EQ(parsed->defaultChannelConfig(), def);
}

TEST_F(NetServeTest, AMalformedFileIsAnEmptyConfigurationWithTheErrorLogged) {
    struct Case {
        const char* text;
        const char* named;  // in the logged error
    };
    // One bad member discards the whole file: the "iap" case has a good "def" entry first, yet no
    // entries remain. 4294967296 is 2^32 and would become 0 if cut to 32 bits, so it must be
    // reported. The last text needs ordinary quotes, as a raw string would not turn \xff into a
    // byte.
    const Case cases[] = {
        {R"({"configs": [{"channel": "def", "contact_us": "x"})", "not valid JSON"},
        {"\"configs\"", "top level"},
        {R"([{"channel": "def"}])", "top level"},
        {R"({"configs": {"channel": "def"}})", "configs:"},
        {R"({"configs": ["def"]})", "configs[0]"},
        {R"({"configs": [{"channel": "def"}, {"channel": "oppo", "iap": "no"}]})", "configs[1].iap"},
        {R"({"configs": [{"channel": 7}]})", "configs[0].channel"},
        {R"({"configs": [{"channel": "def", "initCoin": 1.5}]})", "configs[0].initCoin"},
        {R"({"configs": [{"channel": "def", "initGems": 4294967296}]})", "configs[0].initGems"},
        {R"({"configs": [{"channel": "def", "notify": 1}]})", "configs[0].notify"},
        {R"({"configs": [{"channel": "def", "contact_us": ["a"]}]})", "configs[0].contact_us"},
        {"{\"configs\": [{\"channel\": \"\xff\xfe\"}]}", "not valid JSON"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        errors.clear();
        // Emptied so that the check below proves this case's load stored a configuration, even
        // though it was malformed.
        NetServe::gameConfig.reset();
        GameConfigs::channelCfg.reset();
        NetServe::onLoadedGameConfig(c.text);
        ASSERT_TRUE(NetServe::gameConfig);
        EXPECT_TRUE(NetServe::gameConfig->configs.empty());
        EXPECT_EQ(GameConfigs::channelConfig(), GameConfigs::kDefaultChannelConfig);
        EXPECT_EQ(ContactLabel(), "");
        // Counted after the entry and the label have been read, so a malformed file costs one
        // message however often it is used.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("<color=red>gameconfig.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    }
    errors.clear();
    debug::enable = false;
    // Switching the logger off silences the message but not the handling: the text still becomes
    // an empty configuration.
    NetServe::onLoadedGameConfig("{");
    EXPECT_TRUE(errors.empty()) << "the logger is off";
    EXPECT_TRUE(NetServe::gameConfig->configs.empty());
}

TEST_F(NetServeTest, PackagedFilesAreReadThroughTheAssetsFolder) {
    Start();
    // Nullopt means the callback has not run, which keeps a missing answer apart from an empty
    // one.
    std::vector<std::pair<std::string, std::optional<std::string>>> heard;
    for (const char* path : {"gameconfig.json", "/gameconfig.json", "  ", "missing.json", "../gameconfig.json"}) {
        heard.emplace_back(path, std::nullopt);
        // The lambda holds an index and not a reference to the element, because a later
        // emplace_back may move the elements.
        NetServe::LoadStreamingAsset(path, [&heard, i = heard.size() - 1](const std::string& text) {
            heard[i].second = text;
        });
    }
    EXPECT_EQ(heard[2].second, "") << "a blank path answers at once";
    Step(2);
    std::string shipped;
    std::string error;
    ASSERT_TRUE(eng::SceneLoader::ReadAssetText("gameconfig.json", &shipped, &error)) << error;
    EXPECT_EQ(heard[0].second, shipped);
    EXPECT_EQ(heard[1].second, shipped) << "a leading \"/\" stays inside the folder";
    EXPECT_EQ(heard[3].second, "");
    EXPECT_EQ(heard[4].second, "") << "nothing outside the folder is read";
}

TEST_F(NetServeTest, TheShippedFileHasADefaultEntryAndLoadsCleanly) {
    Start();  // online on the simulated channel "sim", which has no entry of its own
    Step(3);
    ASSERT_TRUE(NetServe::gameConfig);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_GE(NetServe::gameConfig->configs.size(), 3u);
    const std::string def = NetServe::gameConfig->defaultChannelConfig().contact_us;
    // Checked first, because two empty strings would also pass the comparison below.
    EXPECT_FALSE(def.empty());
    EXPECT_EQ(ContactLabel(), def);
}

}  // namespace
