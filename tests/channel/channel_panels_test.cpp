// The small channel components: video buttons shown by readiness with their
// 10 s re-checks, the offline and video-icon rules, the showroom's two video
// offers, the nested mini-video control, the tall-screen fitting, the
// delayed reveal and the testers' panel that keeps its tools to --dev runs.
#include <gtest/gtest.h>

#include <string>

#include "ads_analytics/quil_console_controller.h"
#include "channel/ad.h"
#include "channel/ad_load_hutui.h"
#include "channel/fit_screen.h"
#include "channel/net_serve.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "platform/channel_sdk.h"
#include "platform/event_log.h"
#include "platform/input.h"
#include "platform/sdk_config.h"
#include "platform/ui.h"
#include "support/game_fixture.h"
#include "support/world_fixture.h"

namespace {

// An object by path, active or not.
eng::GameObject* FindAny(const eng::World& world, std::string_view path) {
    // A path without a slash makes find return npos, and substr then takes the whole string.
    // "Offer/Button/Icon" gives "Offer" here and leaves "Button/Icon" for the search below the
    // root.
    const std::string_view first = path.substr(0, path.find('/'));
    for (eng::GameObject* root : world.roots()) {
        if (root->name() != first) continue;
        if (first.size() == path.size()) return root;
        eng::Transform* t = root->transform().Find(path.substr(first.size() + 1));
        // The first root with a matching name decides the result. A miss below it returns null
        // without trying a later root of the same name, so tests that load a scene repeatedly
        // destroy the old one first.
        return t ? t->gameObject() : nullptr;
    }
    return nullptr;
}

// The log sits in a base class listed before WorldTest because bases are built in order and
// destroyed in reverse. The world holds a pointer to this log, so the log has to exist first and
// outlive it. As a member of PanelsTest it would be destroyed before the world.
struct LogFirst {
    eng::EventLog log;
};

class PanelsTest : public LogFirst, public test::WorldTest {
protected:
    PanelsTest() {
        // These switches are static and outlive a test, so each test starts by putting them back.
        NetServe::Reset();
        AD::isSkipVideo = false;
        ADLoadHuTui::Reset();
        eng::InstallUI(world);
        eng::InstallSdks(world, {}, &log);
        sim = world.GetService<eng::SimChannelSdk>();
    }
    ~PanelsTest() override {
        NetServe::Reset();
        ADLoadHuTui::Reset();
        // The screen size is global as well. The fitting test ends in landscape, which would
        // otherwise leak into the next test.
        eng::Screen::SetSize(1080, 1920);
    }
    // The simulated SDK lists the positions that are not ready, so a position nobody has mentioned
    // counts as ready.
    void SetReady(const std::string& position, bool ready) {
        if (ready) sim->config().notReady.erase(position);
        else sim->config().notReady.insert(position);
    }
    // Reads the object's own flag, whatever its parents' flags are. A path that leads nowhere
    // reads as inactive.
    bool Active(const std::string& path) {
        eng::GameObject* o = FindAny(world, path);
        return o && o->activeSelf();
    }
    // Counts from the start of the test, as the log is not cleared in between. Expected numbers
    // below are therefore running totals, not the requests since the last check.
    int Requests(std::string_view name, std::string_view position) const {
        int n = 0;
        for (const auto& e : log.events())
            if (e.sink == eng::EventSink::Ad && e.name == name && e.position == position) ++n;
        return n;
    }

    eng::SimChannelSdk* sim = nullptr;
};

TEST_F(PanelsTest, AReadinessHolderRechecksEvery10sAndStaysHiddenOnceItHidItself) {
    Load(R"({ "objects": [
      { "name": "Every10s", "components": [ { "type": "ADisReady", "adName": "skin_mfzs" } ] },
      { "name": "OnEnableOnly", "components": [ { "type": "ADisReady2", "adName": "skin_mfzs" } ] } ] })");
    Step(2);
    EXPECT_TRUE(Active("Every10s"));
    SetReady("skin_mfzs", false);
    // Steps of 0.1 s put the end of this wait just short of the 10 s check, and the next 0.1 s
    // reaches it.
    StepSeconds(9.9f, 0.1f);
    EXPECT_TRUE(Active("Every10s"));
    StepSeconds(0.1f, 0.1f);
    EXPECT_FALSE(Active("Every10s"));
    EXPECT_TRUE(Active("OnEnableOnly")) << "checks only when enabled";

    SetReady("skin_mfzs", true);
    // Three whole periods pass with the video ready again, so a holder that still got updates
    // would have come back.
    StepSeconds(30, 0.1f);
    EXPECT_FALSE(Active("Every10s")) << "a hidden holder gets no updates";
    // No step follows, so enabling the holder has to check readiness at once.
    FindAny(world, "Every10s")->SetActive(true);
    EXPECT_TRUE(Active("Every10s"));

    // Offline the holder stops looking.
    SetReady("skin_mfzs", false);
    NetServe::isHaveNet = false;
    // Long enough for two re-checks. The video is not ready, so staying visible shows that being
    // offline stopped them.
    StepSeconds(25, 0.1f);
    EXPECT_TRUE(Active("Every10s"));
    // Switching this holder off and on forces its one check. It hides although the net is off,
    // unlike the periodic holder above.
    world.Find("OnEnableOnly")->SetActive(false);
    FindAny(world, "OnEnableOnly")->SetActive(true);
    EXPECT_FALSE(Active("OnEnableOnly"));
}

TEST_F(PanelsTest, AVideoOfferLosesItsButtonOfflineAndItsIconsWithTheIconSwitchOff) {
    struct Case {
        const char* what;
        bool online;
        bool icons;
        bool buttonShown;
        bool iconShown;
    } cases[] = {
        {"online, icons on", true, true, true, true},
        {"online, icons off", true, false, true, false},
        {"offline", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetServe::isHaveNet = c.online;
        NetServe::isVideoIconShow = c.icons;
        auto roots = Load(R"({ "objects": [ { "name": "Offer", "active": false,
          "components": [ { "type": "ADUiShow", "AdButton": { "ref": "Offer/Button" },
                            "CloseObj": [ { "ref": "Offer/Button/Icon" } ] } ],
          "children": [ { "name": "Button", "children": [ { "name": "Icon" } ] } ] } ] })");
        // The offer is loaded inactive, and this activation applies both rules. The expectations
        // follow without a step.
        roots[0]->SetActive(true);
        EXPECT_EQ(Active("Offer/Button"), c.buttonShown);
        EXPECT_EQ(Active("Offer/Button/Icon"), c.iconShown);
        world.Destroy(roots[0]);
        Step();
    }
}

TEST_F(PanelsTest, TheShowroomVideoOffersFollowTheirVideos) {
    constexpr const char* kScene = R"({ "objects": [
      { "name": "Holder", "components": [ { "type": "UpdateAdShow",
          "Segway_FunitureAd": { "ref": "Furniture" }, "Car_CarSpaceAd": { "ref": "CarSpace" } } ] },
      { "name": "Furniture" }, { "name": "CarSpace" },
      { "name": "Lonely", "components": [ { "type": "UpdateAdShow" } ] } ] })";
    NetServe::isHaveNet = false;
    auto offline = Load(kScene);
    Step(2);
    EXPECT_FALSE(Active("Furniture"));
    EXPECT_FALSE(Active("CarSpace"));
    for (auto* o : offline) world.Destroy(o);
    Step();

    NetServe::isHaveNet = true;
    SetReady("item_mfzs", false);
    Load(kScene);
    Step(2);
    EXPECT_TRUE(Active("Furniture"));
    EXPECT_FALSE(Active("CarSpace"));
    // Both videos swap readiness at once. The offers keep their old state until the re-check,
    // which falls between 9.5 s and 10.1 s of waiting.
    SetReady("item_mfzs", true);
    SetReady("dj_mfzs", false);
    StepSeconds(9.5f, 0.1f);
    EXPECT_TRUE(Active("Furniture"));
    StepSeconds(0.6f, 0.1f);
    EXPECT_FALSE(Active("Furniture"));
    EXPECT_TRUE(Active("CarSpace"));
}

TEST_F(PanelsTest, TheMiniVideoComesBackWhenTheLastCoveringScreenIsGone) {
    // No holder: showing closes it.
    ADLoadHuTui::ShowHutui();
    EXPECT_EQ(Requests("close_ad", "mini_video"), 1);
    Load(R"({ "objects": [ { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Hutui", "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [200, 200] },
        { "type": "Image" }, { "type": "AdHutui", "img": { "ref": "UI/Hutui" },
          "m_adArea": { "x": 20, "y": 300, "width": 200, "height": 200 } } ] } ] } ] })");
    Step();
    ADLoadHuTui::ShowHutui();
    Step(2);
    EXPECT_EQ(Requests("open_native", "mini_video"), 1);
    ADLoadHuTui::HideHutui(true);
    ADLoadHuTui::HideHutui(true);
    // Each hide that asks for a restore adds one to the depth. The close total is 3: one from the
    // show without a holder and two from these hides.
    EXPECT_EQ(ADLoadHuTui::hutuiDeepWillRestore, 2);
    EXPECT_EQ(Requests("close_ad", "mini_video"), 3) << "each hide closes it";
    ADLoadHuTui::ShowHutui();  // a restore is pending: not yet
    // The depth falls from 2 to 1, so one covering screen remains and nothing opens. The second
    // restore brings it to 0 and makes the second open request.
    ADLoadHuTui::RestoreHutui();
    Step(2);
    EXPECT_EQ(Requests("open_native", "mini_video"), 1);
    ADLoadHuTui::RestoreHutui();
    Step(2);
    EXPECT_EQ(Requests("open_native", "mini_video"), 2);
    // A hide without a restore closes the video but leaves the depth at 0, so the unmatched
    // restore after it opens nothing.
    ADLoadHuTui::HideHutui(false);
    EXPECT_FALSE(ADLoadHuTui::hutuiIsShowing);
    ADLoadHuTui::RestoreHutui();
    Step(2);
    EXPECT_EQ(Requests("open_native", "mini_video"), 2);
    EXPECT_EQ(Requests("close_ad", "mini_video"), 4);
}

TEST_F(PanelsTest, TallScreensMoveAndScaleTheFittedElements) {
    constexpr const char* kScene = R"({ "objects": [
      { "name": "GameController", "components": [ { "type": "GameController", "isFitMSG": true } ] },
      { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Down", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 100] },
                                          { "type": "SetFitScreen", "ExtraOffset": 20 } ] },
        { "name": "List", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [500, 800] },
                                          { "type": "SetFitScreen_ScrollView" } ] },
        { "name": "Up", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 100] },
                                        { "type": "SetFitMsg_Up" } ] },
        { "name": "Msg", "components": [ { "type": "RectTransform" }, { "type": "SetFitScreen_Msg" } ] } ] } ] })";
    struct Case {
        int width, height;
        float down, listY, listHeight, up, msgScale;
    } cases[] = {
        {1080, 2340, 20, 40, 740, 150, 0.8f},   // tall: 2340 / 1080 counts as 2
        {1080, 1920, 100, 100, 800, 150, 0.8f},  // an ordinary phone
        {1920, 1080, 100, 100, 800, 150, 1.0f},  // landscape 16:9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The size is set before the scene loads, so the components start with the screen they
        // have to fit.
        eng::Screen::SetSize(c.width, c.height);
        auto roots = Load(kScene);
        Step(2);
        auto rt = [&](const char* path) { return world.Find(path)->GetComponent<eng::RectTransform>(); };
        EXPECT_FLOAT_EQ(rt("UI/Down")->anchoredPosition().y, c.down);
        EXPECT_FLOAT_EQ(rt("UI/List")->anchoredPosition().y, c.listY);
        EXPECT_FLOAT_EQ(rt("UI/List")->sizeDelta().y, c.listHeight);
        EXPECT_FLOAT_EQ(rt("UI/Up")->anchoredPosition().y, c.up);
        EXPECT_FLOAT_EQ(world.Find("UI/Msg")->transform().localScale().x, c.msgScale);
        for (auto* o : roots) world.Destroy(o);
        Step();
    }
    // The argument is height over width. At 0.5625 the scale is 1, and 0.6 is 0.0375 more and
    // loses as much, giving 0.9625. The portrait screens above, at 1.78 and 2.17, both stop at
    // 0.8.
    EXPECT_FLOAT_EQ(SetFitScreen_Msg::ScaleFor(0.6f), 0.9625f);
    EXPECT_FLOAT_EQ(SetFitScreen_Msg::ScaleFor(0.5625f), 1.0f);
}

TEST_F(PanelsTest, DelayShowRevealsItsObjectsAfterOneSecond) {
    Load(R"({ "objects": [ { "name": "Panel", "components": [ { "type": "DelayShow",
        "showObjs": [ { "ref": "Close" }, { "ref": "Hint" } ] } ] },
      { "name": "Close", "active": false }, { "name": "Hint", "active": false } ] })");
    // The two waits, 0.95 s and then 1.05 s in total, bracket the one-second delay with half a
    // step's worth of doubt removed on either side.
    StepSeconds(0.95f, 0.05f);
    EXPECT_FALSE(Active("Close"));
    StepSeconds(0.1f, 0.05f);
    EXPECT_TRUE(Active("Close"));
    EXPECT_TRUE(Active("Hint"));
}

class TestPanelTest : public test::GameTest {
protected:
    // Both flags are static and survive Close, so a failed assertion halfway must not leave
    // development mode or video skipping on for later tests.
    ~TestPanelTest() override {
        QuilConsoleController::SetDevelopmentRun(false);
        AD::isSkipVideo = false;
    }
};

TEST_F(TestPanelTest, ItsToolsExistOnlyInADevelopmentRun) {
    Launch();
    // The tools must be absent from the scene, not just hidden, so the pointer itself is checked.
    // The panel does exist and is merely inactive.
    EXPECT_EQ(FindAny(*world, "UI/TestPanel/AddMoney"), nullptr);
    EXPECT_EQ(FindAny(*world, "UI/TestPanel/SkipVideo"), nullptr);
    EXPECT_FALSE(FindAny(*world, "UI/TestPanel")->activeSelf());
    Close();

    // The flag has to be set before Launch, since the scene is built with or without the tools
    // according to it.
    QuilConsoleController::SetDevelopmentRun(true);
    Launch();
    const float money = hub().economyManager->GlobalMoney();
    ASSERT_TRUE(Press("UI/TestPanel/AddMoney"));
    // Near 100 million neighbouring floats are 8 apart, so a small starting sum is rounded.
    // EXPECT_FLOAT_EQ allows four such steps, which an exact comparison would not.
    EXPECT_FLOAT_EQ(hub().economyManager->GlobalMoney(), money + 100'000'000.0f);
    ASSERT_TRUE(Press("UI/TestPanel/SkipVideo"));
    EXPECT_TRUE(AD::isSkipVideo);
    ASSERT_TRUE(Press("UI/TestPanel/Close"));
    EXPECT_FALSE(FindAny(*world, "UI/TestPanel")->activeSelf());
}

}  // namespace
