// The walkable showroom end to end on the real scenes: the bot keeps cars
// and walks the hall; a player walks to a kept car with the joystick, sells
// it in the close-up view and leaves by the exit; exactly one camera shows
// each view.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/nav.h"
#include "showroom/char_movement.h"
#include "showroom/show_room_item.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "runner/player_controller.h"
#include "support/game_fixture.h"
#include "ui/view_camera.h"

namespace {

class ShowroomWalk : public test::GameTest {
protected:
    std::vector<std::string> Cameras() {
        std::vector<std::string> names;
        for (eng::Camera* c : eng::Camera::allCameras()) names.push_back(c->gameObject()->name());
        return names;
    }
    // The camera the view shown needs: the walk's in the hall, a road
    // camera on a running level, and never two at once.
    void ExpectOneCameraPerView() { ASSERT_EQ(ViewCameraFault(), ""); }
    // Plays levels with the bot, checking the cameras on every frame.
    void PlayLevels(int levels, bool advance = true) {
        bot_ = &InstallAutoplayBot(*world, {.levels = levels, .advance = advance, .out = nullptr, .stuck = &stuck_});
        for (int i = 0; i < static_cast<int>(240.0f * levels / kDt) && !bot_->done(); ++i) {
            Step();
            ExpectOneCameraPerView();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(bot_->done());
        ASSERT_FALSE(stuck_);
    }
    CharMovement& character() { return *hub().showroomCharReference; }
    ShowRoomItem& Slot(const char* name) {
        return *world->Find(std::string("Showroom/") + name)->GetComponent<ShowRoomItem>();
    }
    // Walks the character with the joystick toward a point of the hall,
    // along the mesh's path, until `arrived` holds.
    template <class Pred>
    bool WalkTo(eng::Vector3 goal, Pred arrived, float maxSeconds = 20) {
        const eng::Vector2 base{540, 560};
        eng::Input::TouchDown(base);
        Step();
        bool ok = false;
        for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
            if (arrived()) {
                ok = true;
                break;
            }
            const eng::Vector3 here = character().transform().position();
            std::vector<eng::Vector3> corners;
            eng::Vector3 to = goal - here;
            if (character().navMeshAgent->surface()->mesh().FindPath(here, goal, &corners) && corners.size() > 1)
                to = corners[1] - here;
            to.y = 0;
            if (to.Magnitude() > 1e-3f) eng::Input::TouchMove(base + eng::Vector2{to.x, to.z} * (100 / to.Magnitude()));
            Step();
            ExpectOneCameraPerView();
        }
        eng::Input::TouchUp();
        Step(2);
        return ok;
    }

    AutoplayBot* bot_ = nullptr;
    bool stuck_ = false;
};

constexpr const char* kViewCar = "UI/ShowroomView/ViewCarButton";
constexpr const char* kSell = "UI/ShowroomView/CustomizationCanvas/SellShowroomCarButton";

TEST_F(ShowroomWalk, ASoldCarLeavesNoGapOnceTheExitRebuildsTheHall) {
    Launch();
    PlayLevels(3);  // three cars kept, the hall walked after each
    ASSERT_EQ(PrefArrays::GetStringArray("CarList").size(), 3u);
    const std::vector<std::string> before = PrefArrays::GetStringArray("CarList");
    ASSERT_TRUE(StepUntil([&] { return Pressable("UI/ShowroomButton"); }, 5));

    // In through the start screen, to the second car, into its close-up.
    ASSERT_TRUE(Press("UI/ShowroomButton"));
    ASSERT_TRUE(StepUntil([&] { return character().movementEnabled; }, 2));
    StepSeconds(0.5f);
    ShowRoomItem& second = Slot("Slot02");
    ASSERT_FALSE(second.isEmpty());
    const int soldModel = second.assignedCar->indexInList;
    const eng::Vector3 front = second.transform().position() + second.transform().forward() * 4.0f;
    ASSERT_TRUE(WalkTo(front, [&] { return Pressable(kViewCar); }));
    ASSERT_TRUE(Press(kViewCar));
    ASSERT_TRUE(StepUntil([&] { return Pressable(kSell); }, 2));
    EXPECT_EQ(Cameras(), std::vector<std::string>{"ShowroomCamera"});

    // Sold in the close-up: paid, and back on foot at the emptied podium.
    const float money = hub().economyManager->GlobalMoney();
    const float price = second.assignedCar->GetCustomizedCarPrice();
    ASSERT_TRUE(Press(kSell));
    ASSERT_TRUE(StepUntil([&] { return character().movementEnabled; }, 4));
    EXPECT_FLOAT_EQ(hub().economyManager->GlobalMoney(), money + price);
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(AnalyticsCount("SellInteractedCar:level_4:" + std::to_string(soldModel)), 1u);

    // Out through the exit: back to the waiting level, the hall rebuilt
    // from the roster.
    eng::GameObject* exit = world->Find("Showroom/Room/ExitArea");
    const size_t sessions = AnalyticsCount("Showroom_Session:level_4");
    ASSERT_TRUE(WalkTo(exit->transform().position(), [&] { return !character().movementEnabled; }));
    EXPECT_EQ(PrefStore::GetInt("LoopingLevels"), 3) << "the level that waited is played, not skipped";
    EXPECT_EQ(AnalyticsCount("Showroom_Session:level_4"), sessions + 1);
    EXPECT_EQ(PrefArrays::GetStringArray("CarList"),
              (std::vector<std::string>{before[0], "DELETED", before[2]}));
    ASSERT_FALSE(Slot("Slot01").isEmpty());
    ASSERT_FALSE(Slot("Slot02").isEmpty());
    EXPECT_TRUE(Slot("Slot03").isEmpty());
    EXPECT_EQ(Slot("Slot01").assignedCar->indexInSaveData, 0);
    EXPECT_EQ(Slot("Slot02").assignedCar->indexInSaveData, 1);
    EXPECT_EQ(std::to_string(Slot("Slot02").assignedCar->indexInList) + ";", before[2].substr(0, before[2].find(';') + 1));
    StepSeconds(1);
    ExpectOneCameraPerView();
    EXPECT_NE(Cameras(), std::vector<std::string>{"ShowroomCamera"});
}

TEST_F(ShowroomWalk, EveryViewHasItsOwnCameraAcrossKeepsSalesAndABonusLevel) {
    Launch();
    PlayLevels(7);  // level 6 is a bonus level with its race
    bool bonus = false;
    for (const auto& r : bot_->results()) bonus |= r.bonus;
    EXPECT_TRUE(bonus);
    // After four levels it went in by the start screen's button before the run.
    EXPECT_EQ(bot_->results()[4].hall.rfind("in from the start screen, walked to Slot01, looked at it, left by the exit; "
                                            "after the keep, walked to Slot05", 0),
              0u)
        << bot_->results()[4].hall;
    EXPECT_EQ(AnalyticsCount("ShowroomButtonClicked:level_5"), 1u);
    // The collector's offer, which takes every touch, was read and declined.
    bool declined = false;
    for (const auto& r : bot_->results()) declined |= r.hall.find("declined the collector") != std::string::npos;
    EXPECT_TRUE(declined);

    // A keep and straight on to the next level: the road, not the kept car's close-up.
    Close();
    Launch();
    PlayLevels(1, /*advance=*/false);
    ASSERT_TRUE(StepUntil([&] { return Pressable("UI/LevelEnd/SellAndKeepCanvas/KeepButton"); }, 20));
    ASSERT_TRUE(Press("UI/LevelEnd/SellAndKeepCanvas/KeepButton"));
    ASSERT_TRUE(StepUntil([&] { return Pressable("UI/LevelEnd/WalkAroundCanvas/NextLevelButton"); }, 10));
    EXPECT_EQ(Cameras(), std::vector<std::string>{"ShowroomCamera"}) << "the kept car on its podium";
    ASSERT_TRUE(Press("UI/LevelEnd/WalkAroundCanvas/NextLevelButton"));
    for (int i = 0; i < 60; ++i) {
        Step();
        ExpectOneCameraPerView();
        if (HasFatalFailure()) return;
    }
    EXPECT_NE(Cameras(), std::vector<std::string>{"ShowroomCamera"});

    // Sales at the level end: every model in every paint is owned already.
    Close();
    OpenStore();
    std::vector<std::string> roster;
    for (int model = 0; model < 30; ++model)
        for (int colour = -1; colour < 10; ++colour)
            roster.push_back(std::to_string(model) + ";" + std::to_string(colour < 0 ? -999 : colour) + ";-1;-1;-1");
    PrefArrays::SetStringArray("CarList", roster);
    Launch();
    PlayLevels(2);
    for (const auto& r : bot_->results()) EXPECT_EQ(r.decision.rfind("sold", 0), 0u) << r.decision;
}

TEST_F(ShowroomWalk, TheForcedWalkAroundSendsThePlayerInWithoutAPress) {
    eng::SdkConfig config;
    config.mediation.remote["B_FORCE_SHOWROOM_AFTER_KEEPING"] = true;
    Launch(config);
    PlayLevels(1);
    ASSERT_EQ(bot_->results().size(), 1u);
    EXPECT_EQ(bot_->results()[0].decision, "kept");
    EXPECT_EQ(bot_->results()[0].hall, "walked to Slot01, looked at it, left by the exit");
    EXPECT_EQ(AnalyticsCount("ForcedWalkaround_AB:level_1"), 1u);
    EXPECT_EQ(AnalyticsCount("WalkAroundButtonClicked:level_1"), 0u);
}

}  // namespace
