// The level end of the real game, played through the screen: the chest-room
// keys, the decision for an owned or a new car, keep (net worth once),
// selling with and without the wheel's video, the wheel's sectors under its
// pointer, the keep-button switches over many level ends, moving on after a
// keep, the first-launch look and the showroom visit event on quit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "bonus/box_opening_manager.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "customization/upgrade_controller.h"
#include "level_end/garage_value_slider.h"
#include "level_end/level_end_controller.h"
#include "level_end/wheel_fortune_script.h"
#include "platform/ui.h"
#include "runner/avatar_controller.h"
#include "runner/level_economy.h"
#include "runner/player_controller.h"
#include "showroom/showroom_controller.h"
#include "showroom/show_room_item.h"
#include "showroom/unlockable_item.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

// Each decision at the level end has its own canvas with its own sell button, so a case that
// presses kSell, kOnlySell or kAnywaySell also shows which of the three panels came up.
constexpr const char* kSell = "UI/LevelEnd/SellAndKeepCanvas/SellButton";
constexpr const char* kKeep = "UI/LevelEnd/SellAndKeepCanvas/KeepButton";
constexpr const char* kOnlySell = "UI/LevelEnd/OnlySellCanvas/SellButton";
constexpr const char* kAnywaySell = "UI/LevelEnd/KeepAnywayCanvas/SellButton";
constexpr const char* kKeepAnyway = "UI/LevelEnd/KeepAnywayCanvas/KeepAnywayButton";
constexpr const char* kSpin = "UI/LevelEnd/SpinWheelUI/SpinRewardButton";
constexpr const char* kNoThanks = "UI/LevelEnd/SpinWheelUI/SpinNoThanksButton";
constexpr const char* kSaleNext = "UI/LevelEnd/SellScreenNextLevelButton";
constexpr const char* kKeptNext = "UI/LevelEnd/WalkAroundCanvas/NextLevelButton";
constexpr const char* kWalkAround = "UI/LevelEnd/WalkAroundCanvas/WalkAroundButton";
constexpr const char* kRace = "UI/LevelEnd/RaceCanvas/RaceButton";
constexpr const char* kSkip = "UI/LevelEnd/SkipAnimationButton";
// The order counts: Pressables() lists paths in this order, and the full-showroom case expects
// kAnywaySell before kKeepAnyway.
constexpr const char* kLevelEndButtons[] = {kSell,     kKeep,      kOnlySell,  kAnywaySell, kKeepAnyway, kSpin,
                                            kNoThanks, kSaleNext,  kKeptNext,  kWalkAround, kRace,       kSkip};

// Builds a config whose remote values are the given ones; everything else stays at its default.
eng::SdkConfig Remote(std::initializer_list<std::pair<const char*, eng::RemoteValue>> values) {
    eng::SdkConfig config;
    for (const auto& [key, value] : values) config.mediation.remote[key] = value;
    return config;
}

// A case calls Start, then usually Reveal, then presses buttons and reads the store. The accessors
// look their object up through the hub on each call, so a loop that closes and starts the game
// again gets the new game's objects. They dereference what they find and may only be used while a
// game is running.
class LevelEnd : public test::GameTest {
protected:
    UIManager& ui() { return *hub().uiManager; }
    PlayerController& player() { return *hub().playerControllerReference; }
    ShowroomController& showroom() { return *hub().showroomController; }
    EconomyManager& economy() { return *hub().economyManager; }

    // Seeds the store (a player past the first level, with `keys` chest
    // keys), then starts the game.
    void Start(int keys = 0, const eng::SdkConfig& config = {}) {
        // The values go into the store before Launch, so that the game starts up from them.
        OpenStore();
        PrefStore::SetInt("LoopingLevels", 1);
        // The index counts from zero while events name the level one higher: 1 here is the level_2
        // in the expected events.
        PrefStore::SetInt("CurrentLevel", 1);
        PrefStore::SetInt("ChestKeyCount", keys);
        Launch(config);
        // Drops what the launch itself logged, so that the counts in a case cover only what the
        // case does.
        events.Clear();
    }

    // Ends the run at `worth` the way the finish line does; the roster's
    // answer for the revealed car is then set as given. Returns once the
    // ride is over and the black has faded in.
    void Reveal(float worth, bool owned = false, bool full = false) {
        player().totalWorth = worth;
        player().FinishOperations();
        ShowroomController& s = showroom();
        // Set after FinishOperations, so these answers replace whatever it worked out, and before
        // the steps below, in which the level end opens and picks its panel.
        s.alreadyHaveCar = owned;
        s.showroomFull = full;
        // Five fields parted by semicolons: the model, the colour and three of -1. An owned car
        // leaves the candidate as it was.
        if (!owned)
            s.newCarCandidate =
                std::to_string(s.newCarModelIndex) + ";" + std::to_string(s.newCarColorIndex) + ";-1;-1;-1";
        // Compared with the count before the wait, so an earlier level end in the same game does
        // not pass for this one.
        const int opened = ui().levelEndOpenCount;
        ASSERT_TRUE(StepUntil([&] { return ui().levelEndOpenCount > opened; }, 20)) << "the level end never opened";
        StepSeconds(0.3f);
    }

    // A path that names nothing also reads as not active, so a check for false needs the path
    // spelled as in the scene.
    bool Active(const char* path) { return world->Find(path) != nullptr; }
    // Money and net worth are read from the store, not from the screen, so the cases check what
    // was really saved.
    float Money() { return PrefStore::GetFloat("GlobalMoney"); }
    float NetWorth() { return PrefStore::GetFloat("NetWorth"); }
    // Joins the paths of the buttons that can be pressed now, with spaces between. Comparing the
    // whole string proves both that the expected buttons work and that no other one of the list
    // does; an empty string means none can be pressed.
    std::string Pressables() {
        std::string out;
        for (const char* path : kLevelEndButtons)
            if (Pressable(path)) out += std::string(out.empty() ? "" : " ") + path;
        return out;
    }
};

TEST_F(LevelEnd, ThreeKeysOpenTheChestRoom) {
    struct Case {
        int keys;
        bool roomOpens;
        int keysAfter;
    };
    // Three keys are the threshold, and opening spends the whole count: 5 keys leave 0, not 2.
    const Case cases[] = {{2, false, 2}, {3, true, 0}, {5, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keys) + " keys");
        Start(c.keys, Remote({{"I_CAR_VALUE_MULTIPLIER", 2LL}}));
        BoxOpeningManager* room = ui().boxOpeningManager.get();
        ASSERT_NE(room, nullptr) << "the main scene names its chest room";
        events.Clear();
        Reveal(12000);
        EXPECT_EQ(PrefStore::GetInt("ChestKeyCount"), c.keysAfter);
        // While the chest room is open the keep button behind it must not react.
        EXPECT_EQ(Pressable(kKeep), !c.roomOpens);
        EXPECT_EQ(room->gameObject()->activeSelf(), c.roomOpens);
        const float average = static_cast<float>(hub().levelEconomy->GetNextLevelEconomyAverageValue());
        // The remote multiplier of 2 scales the next level's average value. A room that never
        // opened keeps its 0.
        EXPECT_EQ(room->PriceMultiplier, c.roomOpens ? 2 * average : 0.0f);
        // The room hands out three keys even when the store held five.
        EXPECT_EQ(room->KeyCount, c.roomOpens ? 3 : 0);
        EXPECT_EQ(AnalyticsCount("ChestPanelActivated:level_2"), c.roomOpens ? 1u : 0u);
        Close();
    }
}

// Spins and declines through the buttons: worth 1000, resale 1.5.
TEST_F(LevelEnd, SellingPaysTheWorthTimesResaleTimesTheWheel) {
    struct Case {
        bool spin;
        float stopAngle;
        float paid;
        const char* event;
    };
    // Worth 1000 at resale 1.5 is 1500. Stopping at -100 gives x3, so 4500; -400 is one full turn
    // and 40 degrees, which gives x4, so 6000. Declining pays the plain 1500, although the wheel
    // stands on x3.
    const Case cases[] = {
        {true, -100, 4500, "SellCarSpinRewarded:level_2:"},
        {true, -400, 6000, "SellCarSpinRewarded:level_2:"},
        {false, -100, 1500, "SellCarClicked:level_2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        Start();
        UpgradeController& upgrades = *hub().upgradeController;
        // Set before the reveal, so that the sale that follows is reckoned with 1.5.
        upgrades.resellerMultiplierInitialAmount = 1.5f;
        upgrades.InitializeButtons(false);
        Reveal(1000);
        const float money = Money(), worth = NetWorth();
        ASSERT_TRUE(Press(kSell));
        EXPECT_TRUE(Active("UI/LevelEnd/SpinWheelUI"));
        // The wheel shows the bare worth; with the resale it would be 1500, not 1K.
        EXPECT_EQ(world->Find("UI/LevelEnd/SpinWheelUI/CurrentCarValueText")->GetComponent<eng::Text>()->text(), "1K");
        EXPECT_FALSE(Pressable(kNoThanks)) << "the decline waits 1.5 s";
        EXPECT_FALSE(Pressable(kSell)) << "the podium panel is gone";
        WheelFortuneScript& wheel = *ui().wheelOfFortuneScript;
        StepSeconds(0.5f);
        EXPECT_LT(wheel.angle, 0) << "the wheel turns";
        // Together with the half second above this makes 1.6 s, just past the wait of the decline
        // button.
        StepSeconds(1.1f);
        ASSERT_TRUE(Pressable(kNoThanks));
        // The wheel has been turning during the wait. Setting the angle and stopping it right
        // before the press makes the payout depend on the case and not on the frame.
        wheel.angle = c.stopAngle;
        wheel.TurningSpeed = 0;
        const std::string id = std::to_string(hub().playerControllerReference->levelEndController->carIndexInList);
        if (c.spin) {
            ASSERT_TRUE(Press(kSpin));
            EXPECT_FALSE(wheel.IsStartedTurning) << "the wheel stops at the press";
            ASSERT_TRUE(StepUntil([&] { return Active("UI/LevelEnd/MultiplySuccessText"); }, 10));
            const std::string praise = ui().multiplySuccessText->text();
            const std::string gained = "x" + std::to_string(WheelFortuneScript::MultiplierAt(c.stopAngle));
            // The praise may be any of the three, but the multiplier after it must match the
            // angle.
            EXPECT_TRUE(praise == "太好了! " + gained || praise == "惊人的! " + gained || praise == "完美的! " + gained)
                << praise;
        } else {
            ASSERT_TRUE(Press(kNoThanks));
        }
        EXPECT_EQ(Money(), money + c.paid);
        EXPECT_EQ(NetWorth(), worth) << "a sold car never counted toward the net worth";
        EXPECT_EQ(AnalyticsCount(c.event + id), 1u);
        EXPECT_FALSE(Active("UI/LevelEnd/SpinWheelUI"));
        const int level = hub().levelManager->currentLevelIndex;
        StepSeconds(1.5f + 0.6f);
        ASSERT_TRUE(Press(kSaleNext));
        EXPECT_EQ(hub().levelManager->currentLevelIndex, level + 1);
        EXPECT_EQ(Money(), money + c.paid) << "paid once";
        EXPECT_EQ(Pressables(), "");
        Close();
    }
}

// The sector labels of the wheel art, read under the fixed pointer, agree
// with the multiplier the stop angle gives.
TEST_F(LevelEnd, TheSectorUnderThePointerShowsTheMultiplierPaid) {
    Start();
    // Opens the wheel directly, as this case needs neither a finished run nor a sale.
    ui().EnableSpinWheelUI();
    WheelFortuneScript& wheel = *ui().wheelOfFortuneScript;
    wheel.TurningSpeed = 0;
    wheel.IsStartedTurning = true;
    const eng::Vector2 pointer =
        world->Find("UI/LevelEnd/SpinWheelUI/Pointer")->GetComponent<eng::RectTransform>()->ScreenCenter();
    // Two angles lie beyond a full turn (-1000 is two turns and 280 degrees) and -359.9 stops just
    // short of one. The loop adds the middle of each 45 degree sector, from -22.5 to -337.5. No
    // angle sits on a border, where two labels would be equally near the pointer.
    std::vector<float> angles = {-400, -100, -359.9f, -10, -1000};
    for (int k = 0; k < 8; ++k) angles.push_back(-(45.0f * k + 22.5f));
    for (float angle : angles) {
        SCOPED_TRACE(angle);
        wheel.angle = angle;
        wheel.IsStartedTurning = true;
        // One frame carries the angle over to the wheel's art before the labels are measured.
        Step();
        std::string nearest;
        float best = std::numeric_limits<float>::max();
        // The label whose centre is nearest the pointer on the screen belongs to the sector under
        // it.
        for (int k = 0; k < 8; ++k) {
            eng::GameObject* label = world->Find("UI/LevelEnd/SpinWheelUI/Wheel/Sector" + std::to_string(k) + "/Label");
            ASSERT_NE(label, nullptr);
            const eng::Vector2 at = label->GetComponent<eng::RectTransform>()->ScreenCenter();
            const float d = std::hypot(at.x - pointer.x, at.y - pointer.y);
            if (d < best) best = d, nearest = label->GetComponent<eng::Text>()->text();
        }
        // Despite its name, FindIndex is compared here as the multiplier itself, not as a sector
        // number.
        EXPECT_EQ(nearest, "x" + std::to_string(wheel.FindIndex()));
    }
}

TEST_F(LevelEnd, KeepingAddsTheWorthOnceAndMovesOn) {
    // With a level already waiting, moving on keeps the index and the live level object; without
    // one, the index goes up by one and another level takes its place.
    for (bool levelWaiting : {false, true}) {
        SCOPED_TRACE(levelWaiting ? "a level already waiting" : "no level waiting");
        Start();
        Reveal(12000);
        const float worth = NetWorth(), money = Money();
        EXPECT_TRUE(Pressable(kSell));
        ASSERT_TRUE(Press(kKeep));
        EXPECT_EQ(NetWorth(), worth + 12000);
        EXPECT_FALSE(Pressable(kKeep)) << "one keep per car";
        StepSeconds(1.5f + 0.3f);
        // What the roster does once it has saved the car: the black fades
        // away, the garage bar slides, the after-keep panel comes up.
        ui().FadeOutBlackCanvas();
        hub().garageValueSlider->InitSlider(12000);
        ui().EnableWalkAroundCanvas();
        Step();
        EXPECT_TRUE(Pressable(kKeptNext));
        EXPECT_TRUE(Pressable(kWalkAround)) << "the hall can be walked after a keep";
        EXPECT_EQ(NetWorth(), worth + 12000);
        EXPECT_EQ(Money(), money);
        EXPECT_EQ(AnalyticsCount("KeepButtonClicked:level_2:" +
                                 std::to_string(player().levelEndController->carIndexInList)),
                  1u);
        const int level = hub().levelManager->currentLevelIndex;
        // Kept only to compare addresses. The press may destroy this level, so the pointer must
        // not be dereferenced afterwards.
        eng::GameObject* liveLevel = hub().levelManager->currentLevel.get();
        hub().newLevelReady = levelWaiting;
        ASSERT_TRUE(Press(kKeptNext));
        Step();
        EXPECT_EQ(hub().levelManager->currentLevelIndex, levelWaiting ? level : level + 1);
        EXPECT_EQ(hub().levelManager->currentLevel.get() == liveLevel, levelWaiting);
        if (levelWaiting) {
            EXPECT_TRUE(player().avatarReference->cameraReference->activeSelf());
        }
        EXPECT_EQ(NetWorth(), worth + 12000);
        // The event names the level just finished, even when the index has moved on.
        EXPECT_EQ(AnalyticsCount("NextLevelButtonClicked:level_2"), 1u);
        EXPECT_EQ(Pressables(), "");
        Close();
    }
}

TEST_F(LevelEnd, AnOwnedModelIsOnlySoldAndNeverKeepsAnEarlierCandidate) {
    Start();
    // Both answers are true on purpose: being owned wins over the full showroom, as the two texts
    // below show.
    Reveal(12000, /*owned=*/true, /*full=*/true);
    ShowroomController& s = showroom();
    s.newCarCandidate = "3;1;-1;-1;-1";  // left from an earlier reveal
    EXPECT_EQ(Pressables(), kOnlySell);
    EXPECT_TRUE(Active("UI/LevelEnd/OnlySellCanvas/AlreadyHaveText"));
    EXPECT_FALSE(Active("UI/LevelEnd/OnlySellCanvas/ShowroomIsFullText"));
    EXPECT_EQ(AnalyticsCount("AlreadyHaveCar:level_2:" + std::to_string(player().levelEndController->carIndexInList)),
              1u);
    const std::string roster = PrefStore::GetString("CarList");
    ui().KeepOperations();  // even if a keep came through, nothing is saved
    EXPECT_EQ(PrefStore::GetString("CarList"), roster);
    const float money = Money();
    ASSERT_TRUE(Press(kOnlySell));
    StepSeconds(1.6f);
    ASSERT_TRUE(Press(kNoThanks));
    // This case sets no resale, and a declined wheel multiplies nothing, so exactly the worth is
    // paid.
    EXPECT_EQ(Money(), money + 12000);
}

// A full showroom offers keeping by video only when the roster has a podium
// left to unlock for the car; the podium is taken before the car is saved.
TEST_F(LevelEnd, AFullShowroomKeepsByVideoOnlyOnAFreePodium) {
    Start();
    Reveal(12000, /*owned=*/false, /*full=*/true);
    EXPECT_TRUE(Active("UI/LevelEnd/OnlySellCanvas/ShowroomIsFullText"));
    EXPECT_FALSE(Active("UI/LevelEnd/OnlySellCanvas/AlreadyHaveText"));
    // Taken before the press, because the keep clears the manager's reference and the podium is
    // still needed for the comparison afterwards.
    UnlockableItem* podium = ui().unlockablePodium.get();
    // Whether a podium is left depends on the roster; without one the panel must fall back to
    // selling only.
    if (!podium) {
        EXPECT_EQ(Pressables(), kOnlySell);
        return;
    }
    EXPECT_EQ(Pressables(), std::string(kAnywaySell) + " " + kKeepAnyway);
    const float worth = NetWorth();
    ASSERT_TRUE(Press(kKeepAnyway));
    ASSERT_TRUE(StepUntil([&] { return NetWorth() > worth; }, 5)) << "the video pays the keep";
    EXPECT_EQ(NetWorth(), worth + 12000);
    EXPECT_EQ(showroom().targetShowroomItem.get(), podium->linkedShowroomItem.get());
    EXPECT_FALSE(ui().unlockablePodium);
    ui().KeepAnywayButtonCliked();  // a second reward of the same offer keeps nothing more
    EXPECT_EQ(NetWorth(), worth + 12000);
    EXPECT_EQ(Pressables(), "");
}

TEST_F(LevelEnd, KeepButtonSwitchesHoldOverManyLevelEnds) {
    Start(0, Remote({{"I_KEEP_BUTTON_SIZE", 20LL}, {"B_KEEP_BUTTON_LEFT", true}}));
    auto rect = [&](const char* path) { return world->Find(path)->GetComponent<eng::RectTransform>(); };
    // The authored scales are read before any level end has run, as that is what enlarges the
    // buttons.
    const eng::Vector3 keep = ui().keepButton->transform().localScale();
    const eng::Vector3 anyway = ui().keepAnywayButton->transform().localScale();
    const float y = rect(kSell)->anchoredPosition().y;
    // Ten rounds would expose a change that builds on the last one: 1.2 applied ten times is about
    // 6.2, not 1.2.
    for (int i = 0; i < 10; ++i) ui().ActivateRelatedCanvas();
    for (auto [button, authored] : {std::pair{ui().keepButton.get(), keep}, {ui().keepAnywayButton.get(), anyway}}) {
        const eng::Vector3 s = button->transform().localScale();
        EXPECT_NEAR(s.x, authored.x * 1.2f, 1e-4f);
        EXPECT_NEAR(s.y, authored.y * 1.2f, 1e-4f);
        EXPECT_NEAR(s.z, authored.z * 1.2f, 1e-4f);
    }
    struct Place {
        const char* path;
        float x;
    };
    // With the keep button on the left, both keep buttons stand at -120 and the three sell buttons
    // at 120, all on one height.
    for (const Place& p : {Place{kSell, 120}, {kOnlySell, 120}, {kAnywaySell, 120}, {kKeep, -120}, {kKeepAnyway, -120}}) {
        SCOPED_TRACE(p.path);
        EXPECT_EQ(rect(p.path)->anchoredPosition().x, p.x);
        EXPECT_EQ(rect(p.path)->anchoredPosition().y, y);
    }
}

TEST_F(LevelEnd, TheGarageBarSlidesToTheNewNetWorthThenHides) {
    Start();
    GarageValueSlider& bar = *hub().garageValueSlider;
    // The net worth is raised first; the bar then slides up to it from 0.
    economy().KeepCar(12000);
    bar.InitSlider(12000);
    EXPECT_TRUE(bar.gameObject()->activeInHierarchy());
    EXPECT_EQ(bar.garageValueText->text(), "0");
    StepSeconds(0.5f + 0.5f + 0.1f);
    EXPECT_EQ(bar.garageValueText->text(), "12K");
    const ValueInterval& first = bar.valueIntervalList[0];
    EXPECT_EQ(bar.selectedValueInterval, first);
    // The arrow moves linearly within its interval: a worth of half the interval's maximum would
    // put it midway between its two ends.
    EXPECT_NEAR(bar.arrow->anchoredPosition().x,
                first.arrowXMinPos + (first.arrowXMaxPos - first.arrowXMinPos) * 12000 / first.maxValue, 0.01f);
    StepSeconds(2.5f);
    EXPECT_FALSE(bar.gameObject()->activeSelf());
}

TEST_F(LevelEnd, FirstLaunchShowsOnlyTheRoad) {
    struct Case {
        bool remoteArrives;
        const char* keepLabel;
    };
    for (const Case& c : {Case{true, "放入车库"}, Case{false, "保留"}}) {
        SCOPED_TRACE(c.keepLabel);
        eng::SdkConfig config;
        config.mediation.initialised = c.remoteArrives;
        // Launches directly, since Start would seed a player who is past the first level.
        Launch(config);
        EXPECT_EQ(ui().levelText->text(), "关卡 1");
        EXPECT_EQ(ui().moneyCanvas->alpha(), 0);
        EXPECT_EQ(ui().networthCanvas->alpha(), 0);
        for (const char* path : {"UI/ShowroomButton", "UI/SettingsButton", "UI/MoneyDoubledButton", "UI/GloveSkinButton",
                                 "UI/PrivacyButton", "UI/LoadingPanel"})
            EXPECT_FALSE(Active(path)) << path;
        EXPECT_EQ(ui().upgradeCanvas->alpha(), 0);
        EXPECT_FALSE(ui().upgradeCanvas->interactable());
        EXPECT_EQ(ui().tutorialHandCanvasGroup->alpha(), 1);
        EXPECT_EQ(ui().blackOutCanvas->alpha(), 0);
        EXPECT_FALSE(ui().blackOutCanvas->blocksRaycasts());
        EXPECT_EQ(Pressables(), "");
        EXPECT_EQ(ui().keepButtonText->text(), c.keepLabel);
        EXPECT_EQ(ui().keepAnywayButtonText->text(), c.keepLabel);
        Close();
        // Once the game is closed its directory is emptied, so that the next case is a first
        // launch again.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}

TEST_F(LevelEnd, QuittingReportsAShowroomVisitOverHalfASecond) {
    // One visit on each side of the half-second limit.
    for (float walked : {0.4f, 0.6f}) {
        SCOPED_TRACE(walked);
        Start();
        ui().showroomTimeStarted = true;
        StepSeconds(walked);
        // Cleared just before closing, so a visit event found below can only come from quitting.
        events.Clear();
        Close();
        const eng::LoggedEvent* visit = events.Last(eng::EventSink::Analytics, "Showroom_Session:level_2");
        EXPECT_EQ(visit != nullptr, walked > 0.5f);
        if (visit) {
            EXPECT_NEAR(*visit->value, walked, 0.02);
        }
    }
}

}  // namespace

TEST_F(LevelEnd, ASavedModelIndexOutsideTheListNamesTheFirstModel) {
    Start();
    UIManager& ui = *hub().uiManager;
    // With two models or more, the valid index 1 names a different model than the fallback 0.
    ASSERT_GE(ui.modelList.size(), 2u);
    // One index inside the list, one below it and one above; the last two must both name model 0.
    for (int saved : {1, -3, 99}) {
        PrefStore::SetInt("ModelIndex", saved);
        ui.ChangeCarText();
        const size_t expected = saved == 1 ? 1 : 0;
        EXPECT_EQ(ui.carText->text(), "You got a " + ui.modelList[expected]) << saved;
    }
}
