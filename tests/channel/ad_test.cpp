// The channel ad facade: which action a video's result runs, the skip-video
// switch, the once-per-run banner, level-gated plaques, the message panel's
// maths and holder, and the mini video's places and channel rule.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <fmt/format.h>

#include "channel/ad.h"
#include "channel/ad_hutui.h"
#include "channel/ad_load_msg.h"
#include "channel/net_serve.h"
#include "platform/channel_sdk.h"
#include "platform/event_log.h"
#include "platform/input.h"
#include "platform/scene_loader.h"
#include "platform/sdk_config.h"
#include "platform/ui.h"
#include "support/world_fixture.h"

using eng::AdResult;
using eng::EventSink;

namespace {

// The g format drops trailing zeros, so 290.0 prints as 290 and the tables can hold plain whole
// numbers. A coordinate that was not rounded would show its fraction and fail the comparison.
std::string Place(const eng::NativeAdRect& r) {
    return fmt::format("{:g},{:g} {:g}x{:g} in {:g}x{:g}", r.x, r.y, r.width, r.height, r.windowWidth,
                       r.windowHeight);
}

// These switches are static and outlive a single test. Without the reset, a banner opened in one
// test would make the next test's OpenBanner do nothing.
void ResetFacade() {
    AD::isSkipVideo = false;
    AD::haveOpenedBanner = false;
    AD::CloseLoadMsg();
    NetServe::isOppoChanel = false;
}

// The event log is a base so that it outlives the world, whose teardown may
// still close ads.
struct LogFirst {
    eng::EventLog log;
};

// Bases are built in the order listed and destroyed in reverse, so LogFirst has to stay ahead of
// WorldTest.
class AdFacade : public LogFirst, public test::WorldTest {
protected:
    AdFacade() { ResetFacade(); }
    // A destructor body runs before the bases are torn down, so the world and its services still
    // exist when the reset closes an open message panel.
    ~AdFacade() override { ResetFacade(); }

    // Has to run before a test uses sim or expects ad events. The UI and the SDKs go in first,
    // then one frame passes. ASSERT_NE leaves only this helper, not the calling test, when the
    // simulator is missing.
    void Install(eng::ChannelSdkConfig c = {}) {
        eng::InstallUI(world);
        eng::SdkConfig config;
        config.channel = std::move(c);
        eng::InstallSdks(world, config, &log);
        sim = world.GetService<eng::SimChannelSdk>();
        ASSERT_NE(sim, nullptr);
        Step();
    }

    // Ad requests of one kind ("open_ad", "close_ad", "open_native") for a position.
    int Requests(std::string_view name, std::string_view position) const {
        int n = 0;
        for (const auto& e : log.events())
            if (e.sink == EventSink::Ad && e.name == name && e.position == position) ++n;
        return n;
    }
    // Counts ad events of every name, closes included, by adding each comparison as 0 or 1. A zero
    // therefore means that the facade asked the SDK for nothing at all.
    int AdRequests() const {
        int n = 0;
        for (const auto& e : log.events()) n += e.sink == EventSink::Ad;
        return n;
    }
    // Points into the simulator's own list, so look the ad up again after opening or closing one
    // instead of keeping the pointer.
    const eng::SimChannelSdk::NativeAd* Native(std::string_view position) const {
        for (const auto& n : sim->nativeAds())
            if (n.position == position) return &n;
        return nullptr;
    }
    // A closed ad becomes the text "not open", which lets one table column describe both outcomes.
    std::string NativePlace(std::string_view position) const {
        const auto* n = Native(position);
        return n ? Place(n->rect) : "not open";
    }

    // Null until Install has run. The world owns the simulator.
    eng::SimChannelSdk* sim = nullptr;
};

TEST(ADResultHandlerTest, EachCodeRunsOnlyItsOwnAction) {
    struct Case {
        int code;
        const char* runs;  // with all three actions
        bool successOnlyGrants;
    };
    // The code 7 stands for a result the handler does not know: it must run no action rather than
    // fall into one of the three.
    const Case cases[] = {{-1, "not_loaded", false}, {0, "success", true}, {1, "failed", false}, {7, "", false}};
    for (const Case& c : cases) {
        std::string heard;
        // The actions append instead of assigning, so an action run twice or two actions run for
        // one code would change the text and fail.
        ADResultHandler all([&] { heard += "success"; }, [&] { heard += "failed"; }, [&] { heard += "not_loaded"; });
        all.OnResult(static_cast<AdResult>(c.code));
        EXPECT_EQ(heard, c.runs) << "code " << c.code;

        bool granted = false;
        // The other two actions are left empty. Codes -1 and 1 must pass through quietly here,
        // without calling an action that was not given.
        ADResultHandler successOnly([&] { granted = true; }, {}, {});
        successOnly.OnResult(static_cast<AdResult>(c.code));
        EXPECT_EQ(granted, c.successOnlyGrants) << "code " << c.code;
    }
}

TEST_F(AdFacade, AVideoGrantsItsRewardOnlyWhenTheSdkReportsSuccess) {
    struct Case {
        const char* name;
        AdResult result;
        bool ready;
        bool granted;
    };
    // The last row is set up to succeed but is not ready, so only the readiness check can withhold
    // its reward.
    const Case cases[] = {{"success", AdResult::Success, true, true},
                          {"failed", AdResult::Failed, true, false},
                          {"not ready", AdResult::Success, false, false}};
    eng::ChannelSdkConfig c;
    for (const Case& k : cases) {
        const std::string position = std::string("video_") + k.name;
        c.results[position] = k.result;
        if (!k.ready) c.notReady.insert(position);
    }
    Install(c);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string position = std::string("video_") + k.name;
        int grants = 0;
        AD::OpenVideo(position, [&] { ++grants; });
        // The reward comes through a callback on a later frame. Code that calls OpenVideo must not
        // expect it to have been granted when the call returns.
        EXPECT_EQ(grants, 0) << "never inside the call";
        Step(5);
        EXPECT_EQ(grants, k.granted ? 1 : 0);
        // The request is logged even for the position that is not ready, so an event in the log
        // does not prove that a video played.
        EXPECT_EQ(Requests("open_ad", position), 1);
        EXPECT_FALSE(world.paused());
    }
}

TEST_F(AdFacade, SkipVideoGrantsAtOnceAndKeepsPlaquesBannerAndPanelShut) {
    eng::ChannelSdkConfig c;
    // Marked as not ready so that a grant can only come from the skip switch, not from a video
    // that happened to play.
    c.notReady.insert(std::string(ADData::mission_mfzs));
    Install(c);
    // Holder gives ShowHutui a place to open at, and Marker is the rectangle for OpenMSGRect.
    // Without them those calls would have nothing to work on and the checks would prove little.
    Load(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Holder", "components": [{"type": "RectTransform"}, {"type": "AdHutui",
         "m_adArea": {"x": 10, "y": 20, "width": 30, "height": 40}}]},
      {"name": "Marker", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
    AD::isSkipVideo = true;

    int grants = 0;
    AD::OpenVideo(ADData::mission_mfzs, [&] { ++grants; });
    // A plaque that is given an action runs it at once too, which makes the second of the two
    // grants.
    AD::OpenPlaque(ADData::pause, [&] { ++grants; });
    EXPECT_EQ(grants, 2) << "inside the call, even for a position that is not ready";
    EXPECT_TRUE(AD::IsVideoReady(ADData::mission_mfzs));
    EXPECT_TRUE(AD::SkipAD());

    AD::OpenPlaque(ADData::game_win);
    AD::OpenPlaque_byLevel(ADData::game_fail, 5);
    AD::OpenBanner();
    AD::OpenMSGRect(*world.Find("UI/Marker")->GetComponent<eng::RectTransform>());
    AD::OpenLoadMsg(0.5f, false);
    AD::OpenLoadMsg_4_3(0.5f, false);
    Step(5);
    // Checked before the mini video part, since that part does log requests while the switch is
    // on.
    EXPECT_EQ(AdRequests(), 0);
    EXPECT_FALSE(AD::isBannerShowing());
    EXPECT_FALSE(AD::isLoadMsgOpened());
    EXPECT_EQ(grants, 2) << "no second grant arrives later";

    AD::ShowHutui();
    EXPECT_EQ(Requests("open_native", ADData::Hutui), 1) << "the mini video still opens";
    AD::CloseHutui();
    EXPECT_EQ(Requests("close_ad", ADData::Hutui), 1) << "and closes";
}

TEST_F(AdFacade, TheBannerIsRequestedOncePerRun) {
    Install();
    // Two calls fall in the same frame and a third comes three frames later, so the guard is tried
    // both before and after the banner has had time to appear.
    AD::OpenBanner();
    AD::OpenBanner();
    Step(3);
    AD::OpenBanner();
    EXPECT_EQ(Requests("open_ad", ADData::Banner), 1);
    EXPECT_TRUE(AD::isBannerShowing());
    EXPECT_TRUE(sim->banners().contains(ADData::Banner));
    EXPECT_FALSE(world.paused()) << "a banner does not cover the game";
}

TEST_F(AdFacade, LevelGatedPlaquesFollowTheLevelIndexAndTheChannelsRule) {
    eng::ChannelSdkConfig c;
    c.levelRule.minLevel = 0;  // the channel would allow the first level; the facade does not
    // Rules for single positions, set beside the general one: game_win opens from level 3 up,
    // level_fail at levels 2 and 4 only.
    c.levelRules[std::string(ADData::game_win)].minLevel = 3;
    c.levelRules[std::string(ADData::level_fail)].levels = {2, 4};
    Install(c);
    struct Case {
        std::string_view position;
        int level;
        bool opens;
    };
    const Case cases[] = {
        {ADData::game_fail, 0, false},     // the first level of the list
        {ADData::game_fail, -1, false},
        {ADData::game_fail, 1, true},
        {ADData::game_win, 2, false},      // the channel says no below 3
        {ADData::game_win, 3, true},
        {ADData::level_fail, 3, false},    // only at the listed levels
        {ADData::level_fail, 4, true},
        {"", 4, false},
    };
    for (const Case& k : cases) {
        // Cleared for each row, so the counts below belong to that row alone.
        log.Clear();
        AD::OpenPlaque_byLevel(k.position, k.level);
        Step(4);
        // Counts requests of any kind and position; the check after it then confirms that the one
        // request was for the right plaque.
        EXPECT_EQ(AdRequests(), k.opens ? 1 : 0) << "'" << k.position << "' at level " << k.level;
        if (k.opens) {
            EXPECT_EQ(Requests("open_ad", k.position), 1);
        }
    }
}

TEST_F(AdFacade, PlaquesIgnoreTheirResultAndEmptyNamesAreIgnored) {
    eng::ChannelSdkConfig c;
    // One plaque fails and the other does not, yet both are expected to leave the same trace: one
    // request each and a game that runs on.
    c.results[std::string(ADData::extra_fail)] = AdResult::Failed;
    Install(c);
    AD::OpenPlaque("");
    AD::ClosePlaque("");
    AD::CloseAD("");
    Step(2);
    EXPECT_EQ(AdRequests(), 0);

    AD::OpenPlaque(ADData::extra_fail);
    AD::OpenPlaque(ADData::activity_win);
    // The pause is followed over time: not yet in the frame of the call, on after one step, and
    // off again within five more, when both plaques are done.
    EXPECT_FALSE(world.paused()) << "the plaque comes up on a later frame";
    Step();
    EXPECT_TRUE(world.paused()) << "a full-screen plaque pauses the game while it is up";
    Step(5);
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(Requests("open_ad", ADData::extra_fail), 1);
    EXPECT_EQ(Requests("open_ad", ADData::activity_win), 1);
}

TEST_F(AdFacade, MessagePanelMaths) {
    Install();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int w, h;
        float rate;
        bool autoScaleUp;
        bool fourByThree;
        const char* place;
    };
    // The open rows fit a square with a side of width times rate less 40, centred and 20 above the
    // bottom edge. For 1080x2340 at 0.5 that is 540 - 40 = 500, x = (1080 - 500) / 2 = 290 and y =
    // 2340 - 500 - 20 = 1820. In 4:3 the height is 500 * 3 / 4 = 375, so y = 1945. The grown row
    // uses 0.5 + 0.222 = 0.722, giving 722 - 40 = 682. Comparisons with NaN are false, so a plain
    // lower-limit test would let that row through.
    const Case cases[] = {
        {1080, 2340, 0.5f, false, false, "290,1820 500x500 in 1080x2340"},
        {1080, 2340, 0.5f, false, true, "290,1945 500x375 in 1080x2340"},
        {1080, 1920, 1.5f, false, false, "20,860 1040x1040 in 1080x1920"},   // clamped to 1
        {1000, 2000, 0.5f, true, false, "159,1298 682x682 in 1000x2000"},    // grown by 2 - 16/9
        {1080, 1440, 0.5f, false, false, "357,1055 365x365 in 1080x1440"},   // sized on the 810 wide 16:9 part
        {1440, 1800, 1.0f, false, false, "234,808 972x972 in 1440x1800"},    // 1012.5 wide: halves go to even
        {1080, 1920, 0.1f, false, false, "not open"},
        {1080, 1920, 0.19f, true, false, "not open"},   // a 16:9 screen grows nothing
        {1080, 1920, -0.5f, false, false, "not open"},
        {1080, 1920, nan, false, false, "not open"},
    };
    for (const Case& c : cases) {
        // Closes the panel of the row before, so a row that must stay shut cannot pass or fail on
        // an old rectangle.
        AD::CloseLoadMsg();
        eng::Screen::SetSize(c.w, c.h);
        if (c.fourByThree) AD::OpenLoadMsg_4_3(c.rate, c.autoScaleUp);
        else AD::OpenLoadMsg(c.rate, c.autoScaleUp);
        // Held as a std::string so that the comparison with "not open" looks at the text; two char
        // pointers would compare addresses.
        const std::string expected = c.place;
        EXPECT_EQ(NativePlace(ADData::load_msg), expected)
            << c.w << "x" << c.h << " rate " << c.rate << (c.autoScaleUp ? " scaled up" : "")
            << (c.fourByThree ? " 4:3" : "");
        EXPECT_EQ(AD::isLoadMsgOpened(), expected != "not open");
    }
}

TEST_F(AdFacade, TheMessagePanelFollowsItsHolder) {
    Install();
    eng::Screen::SetSize(540, 960);  // half the reference size: canvas units are two pixels
    Load(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Screen", "active": false, "children": [
        {"name": "Panel", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "anchoredPosition": [0, 100], "sizeDelta": [800, 300]},
          {"type": "Image"}, {"type": "AdLoadMsg", "img": {"ref": "UI/Screen/Panel"}}]}]}]}]})");
    eng::GameObject* screen = world.Find("UI")->transform().Find("Screen")->gameObject();
    eng::Image* marker = screen->transform().Find("Panel")->gameObject()->GetComponent<eng::Image>();

    screen->SetActive(true);
    // The 800x300 units become 400x150 pixels at half scale. Centred, x is (540 - 400) / 2 = 70.
    // The 100 units below the panel are 50 pixels, so its top lies at 960 - 50 - 150 = 760,
    // measured from the top of the screen.
    EXPECT_EQ(NativePlace(ADData::load_msg), "70,760 400x150 in 540x960");
    EXPECT_TRUE(AD::isLoadMsgOpened());
    EXPECT_FALSE(marker->enabled()) << "the SDK draws the panel; the marker stays hidden";

    // Turning off the parent is enough: the holder closes its panel when it goes inactive, without
    // a call to CloseLoadMsg.
    screen->SetActive(false);
    EXPECT_EQ(Requests("close_ad", ADData::load_msg), 1);
    EXPECT_FALSE(AD::isLoadMsgOpened());
    EXPECT_EQ(NativePlace(ADData::load_msg), "not open");

    AD::isSkipVideo = true;
    screen->SetActive(true);
    screen->SetActive(false);
    // Both counts still include the first round, so staying at 1 means that the second round added
    // nothing.
    EXPECT_EQ(Requests("open_native", ADData::load_msg), 1) << "skip-video opens no panel";
    EXPECT_EQ(Requests("close_ad", ADData::load_msg), 1) << "and closes none it did not open";
}

// A holder laid out on the 1080 x 1920 design screen, on screens of other shapes.
TEST_F(AdFacade, TheMiniVideoAreaFollowsTheScreenShape) {
    Install();
    Load(R"({"objects": [{"name": "Holder", "components": [{"type": "AdHutui",
         "m_screenSize": [1080, 1920], "m_adArea": {"x": 880, "y": 300, "width": 180, "height": 180},
         "m_MatchWidth": 1, "m_MatchHeight": 0.5}]}]})");
    auto* holder = world.Find("Holder")->GetComponent<AdHutui>();
    struct Case {
        int w, h;
        const char* place;
    };
    // The screen is first scaled to the design shape, then the extra space is shared out by the
    // match factors. With 2340 - 1920 = 420 and a height factor of 0.5, y is 300 + 210 = 510. With
    // 1440 - 1080 = 360 and a width factor of 1, x is 880 + 360 = 1240. A 540x1170 screen doubles
    // to 1080x2340 and gives the same place as the second row.
    const Case cases[] = {
        {1080, 1920, "880,300 180x180 in 1080x1920"},
        {1080, 2340, "880,510 180x180 in 1080x2340"},  // 420 taller: half of it above the area
        {1440, 1920, "1240,300 180x180 in 1440x1920"}, // 360 wider: all of it left of the area
        {540, 1170, "880,510 180x180 in 1080x2340"},   // the shape counts, not the size
    };
    for (const Case& c : cases) {
        eng::Screen::SetSize(c.w, c.h);
        // Reopened for each row without a close in between. The new rectangle must replace the old
        // one, because NativePlace reports the first match it finds.
        holder->OpenHutui();
        EXPECT_EQ(NativePlace(ADData::Hutui), c.place) << c.w << "x" << c.h;
    }
}

TEST_F(AdFacade, MiniVideoRectanglesAreMeasuredFromTheTopLeft) {
    Install();
    eng::Screen::SetSize(540, 960);
    // A 300 x 150 box whose top-left corner is 100 units in from the left
    // and 200 down from the top, inside a panel that is itself moved.
    Load(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
          "pivot": [0, 1], "anchoredPosition": [40, -50], "sizeDelta": [600, 600]}],
       "children": [{"name": "Box", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
          "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [60, -150], "sizeDelta": [300, 150]}]}]}]}]})");
    auto* box = world.Find("UI/Panel/Box")->GetComponent<eng::RectTransform>();

    // The offsets of panel and box add up: 40 + 60 = 100 from the left and 50 + 150 = 200 from the
    // top. OpenHutuiRect halves all of it for the 540 wide screen, so x is 50 and the width 150.
    // Rectangle and window must be in the same unit, or the video lands in the wrong place.
    AD::OpenHutui(*box);
    EXPECT_EQ(NativePlace(ADData::Hutui), "100,200 300x150 in 1080x1920") << "canvas units, the canvas as window";
    AD::OpenHutuiRect(*box);
    EXPECT_EQ(NativePlace(ADData::Hutui), "50,100 150x75 in 540x960") << "screen pixels, the screen as window";
    // The overload with plain numbers takes position, size and window in that order and passes
    // them on unchanged.
    AD::OpenHutui({1, 2}, {3, 4}, {5, 6});
    EXPECT_EQ(NativePlace(ADData::Hutui), "1,2 3x4 in 5x6");
}

TEST_F(AdFacade, TheMiniVideoOpensAtTheHolderExceptOnOppoChannels) {
    eng::ChannelSdkConfig c;
    // Affects only whether the video is shown. The requests counted in the loop are still made,
    // and the end of the test uses this to watch it wait.
    c.notReady.insert(std::string(ADData::Hutui));
    Install(c);
    AD::ShowHutui();
    EXPECT_EQ(AdRequests(), 0) << "no holder in the scene: nothing to open";

    Load(R"({"objects": [{"name": "Holder", "components": [{"type": "AdHutui",
         "m_adArea": {"x": 880, "y": 300, "width": 180, "height": 180}}]}]})");
    struct Case {
        bool oppo;
        int opens;
    };
    // The Oppo row comes first on purpose: the loop leaves the flag at false, which the ShowHutui
    // after it needs in order to open anything.
    for (const Case k : {Case{true, 0}, Case{false, 1}}) {
        log.Clear();
        NetServe::isOppoChanel = k.oppo;
        AD::ShowHutui();
        AD::HideHutui(true);
        AD::RestoreHutui();
        AD::ShowHutui();
        AD::CloseHutui();
        // Three of the calls above ask for the video, but only two opens are expected, matched by
        // two closes. An open more or a close less would mean a request that is not paired.
        EXPECT_EQ(Requests("open_native", ADData::Hutui), 2 * k.opens) << (k.oppo ? "oppo" : "other");
        EXPECT_EQ(Requests("close_ad", ADData::Hutui), 2 * k.opens) << (k.oppo ? "oppo" : "other");
    }
    // Opened while not ready, it waits and shows once the channel has it.
    AD::ShowHutui();
    // An assertion, not an expectation, because the next line dereferences the result.
    ASSERT_NE(Native(ADData::Hutui), nullptr);
    EXPECT_FALSE(Native(ADData::Hutui)->shown);
    sim->config().notReady.clear();
    // Readiness is picked up on a frame, so clearing the list has no effect until the world steps.
    // No second ShowHutui is needed.
    Step();
    EXPECT_TRUE(Native(ADData::Hutui)->shown);
}

TEST_F(AdFacade, TheShippedPlacesWork) {
    Install();
    std::string error;
    // Loads the template the game ships instead of inline JSON, so a renamed child or a changed
    // number in that file fails here.
    eng::Template places = eng::SceneLoader::LoadTemplate("templates/main/ad_places", &error);
    ASSERT_TRUE(places) << error;
    eng::GameObject* root = world.Instantiate(places);
    ASSERT_NE(root, nullptr);
    eng::Transform* mini = root->transform().Find("MiniVideo");
    eng::Transform* msg = root->transform().Find("MessagePanel");
    ASSERT_TRUE(mini && msg);
    // The image only marks the area for layout work. Left enabled, it would be drawn under the
    // video.
    EXPECT_FALSE(mini->gameObject()->GetComponent<eng::Image>()->enabled());
    EXPECT_FALSE(msg->gameObject()->activeSelf()) << "the screen that carries the panel turns it on";

    AD::ShowHutui();
    EXPECT_EQ(NativePlace(ADData::Hutui), "880,300 180x180 in 1080x1920");
    // The holder's image marks the same place on the reference screen.
    AD::OpenHutuiRect(*mini->gameObject()->GetComponent<eng::RectTransform>());
    EXPECT_EQ(NativePlace(ADData::Hutui), "880,300 180x180 in 1080x1920");

    msg->gameObject()->SetActive(true);
    EXPECT_TRUE(AD::isLoadMsgOpened());
    EXPECT_FALSE(msg->gameObject()->GetComponent<eng::Image>()->enabled());
    // Run with both places active, since an element that blocks raycasts would swallow touches
    // meant for the game under it.
    for (const eng::UIElement& e : eng::UI::Elements(world))
        EXPECT_FALSE(e.blocksRaycasts) << e.graphic->gameObject()->Path() << " must not take touches";
}

}  // namespace
