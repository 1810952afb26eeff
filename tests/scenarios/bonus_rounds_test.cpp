// The bonus rounds in the whole game, pressed on the screen: a player plays
// the fifth level, takes the bonus level offered by video, races at the end
// of it and wins, doubles the prize by video, keeps the car, and plays on
// with three keys into the chest room.
#include <gtest/gtest.h>

#include <string>

#include "bonus/box_opening_manager.h"
#include "bonus/drag_car.h"
#include "bonus/drag_race_controller.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "platform/time.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"
#include "showroom/showroom_controller.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

constexpr const char* kKeep = "UI/LevelEnd/SellAndKeepCanvas/KeepButton";
constexpr const char* kNext = "UI/LevelEnd/WalkAroundCanvas/NextLevelButton";
constexpr const char* kBonus = "UI/BonusLevelPanel/BonusLevelButton";
constexpr const char* kRace = "UI/LevelEnd/RaceCanvas/RaceButton";
constexpr const char* kGearUp = "DragRace/RaceUI/RpmCanvas/GearUpButton";
constexpr const char* kDouble = "DragRace/RaceUI/RaceEndCanvas/DoubleRewardButton";
constexpr const char* kRaceNext = "DragRace/RaceUI/RaceEndCanvas/NextButton";

class BonusRounds : public test::GameTest {
protected:
    PlayerController& player() { return *hub().playerControllerReference; }
    DragRaceController& race() { return *hub().dragRaceController; }

    // The run ends at `worth`, with the held model of that worth; the level
    // end opens (the ride is watched).
    void Finish(float worth) {
        // As in a run: the first touch took the start screen's buttons away.
        hub().uiManager->FadeOutUpgradeButtons();
        player().totalWorth = worth;
        player().avatarReference->SelectModelIndex(worth);
        player().FinishOperations();
        const int opened = hub().uiManager->levelEndOpenCount;
        ASSERT_TRUE(StepUntil([&] { return hub().uiManager->levelEndOpenCount > opened; }, 20));
    }
    void KeepAndGoOn() {
        ASSERT_TRUE(StepUntil([&] { return Pressable(kKeep); }, 5)) << "no keep button";
        ASSERT_TRUE(Press(kKeep));
        ASSERT_TRUE(StepUntil([&] { return Pressable(kNext); }, 10)) << "no next button after the keep";
        ASSERT_TRUE(Press(kNext));
        Step(3);
    }
};

TEST_F(BonusRounds, RaceWinDoubledThenTheChestRoom) {
    OpenStore();
    PrefStore::SetInt("LoopingLevels", 4);
    PrefStore::SetInt("CurrentLevel", 4);
    Launch();
    ASSERT_NO_FATAL_FAILURE(Finish(40000));
    ASSERT_NO_FATAL_FAILURE(KeepAndGoOn());

    // The fifth advance offers the bonus level.
    ASSERT_TRUE(StepUntil([&] { return Pressable(kBonus); }, 5)) << "no bonus offer";
    ASSERT_TRUE(Press(kBonus));
    ASSERT_TRUE(StepUntil([&] { 
        return hub().levelManager->isBonusLevel && hub().playerControllerReference &&
               hub().playerControllerReference->levelEndController;
    }, 5));
    Step(5);
    // A better car than the kept one, so that it can be kept too.
    ASSERT_NO_FATAL_FAILURE(Finish(70000));
    ASSERT_TRUE(StepUntil([&] { return Pressable(kRace); }, 5)) << "no race offer on a bonus level";
    const float money = hub().economyManager->globalMoney;
    ASSERT_TRUE(Press(kRace));

    // Race: every shift 40 degrees past the top of the dial.
    DragCar& drive = *race().playerCarReference;
    ASSERT_TRUE(StepUntil([&] { return race().isRacing; }, 6));
    int shifts = 0;
    for (int frame = 0; frame < 60 * 40 && !drive.finishedRace; ++frame) {
        const float a = DragCar::MappedAngle(drive.CursorZ());
        if (shifts < 4 && a > -45 && a <= -40 && Pressable(kGearUp)) {
            ASSERT_TRUE(Press(kGearUp));
            ++shifts;
        }
        Step();
    }
    ASSERT_TRUE(drive.finishedRace);
    EXPECT_EQ(drive.currentGear, 4);
    EXPECT_FLOAT_EQ(eng::time().timeScale, 1.0f) << "the first race's hint ended with the first shift";
    ASSERT_TRUE(StepUntil([&] { return Pressable(kDouble); }, 3)) << "no win screen";
    EXPECT_TRUE(race().youWinText->activeSelf());
    EXPECT_EQ(AnalyticsCount("DragRaceWin:bonus_level_6_1:" +
                             std::to_string(player().levelEndController->carIndexInList)),
              1u);
    ASSERT_TRUE(Press(kDouble));
    ASSERT_TRUE(StepUntil([&] { return Pressable(kRaceNext); }, 5));
    EXPECT_FLOAT_EQ(hub().economyManager->globalMoney, money + 70000) << "half the worth, doubled";
    ASSERT_TRUE(Press(kRaceNext));

    // Back on the podium: keep the raced car.
    const size_t roster = PrefArrays::GetStringArray("CarList").size();
    ASSERT_NO_FATAL_FAILURE(KeepAndGoOn());
    EXPECT_EQ(PrefArrays::GetStringArray("CarList").size(), roster + 1);
    EXPECT_FALSE(hub().levelManager->isBonusLevel);
    EXPECT_FALSE(race().selectedPlayerCar) << "the race's cars went with the level load";

    // Three keys on the next level lead into the chest room.
    PrefStore::SetInt("ChestKeyCount", 3);
    ASSERT_NO_FATAL_FAILURE(Finish(50000));
    BoxOpeningManager& room = *hub().uiManager->boxOpeningManager;
    EXPECT_TRUE(room.gameObject()->activeSelf());
    EXPECT_EQ(PrefStore::GetInt("ChestKeyCount"), 0);
    ASSERT_TRUE(StepUntil([&] { return Pressable("ChestRoom/Chests/Chest4"); }, 5));
    const float before = hub().economyManager->globalMoney;
    ASSERT_TRUE(Press("ChestRoom/Chests/Chest4"));
    EXPECT_EQ(room.KeyCount, 2);
    EXPECT_TRUE(hub().economyManager->globalMoney > before || PrefStore::GetInt("GiftSpoilerIndex") == 1);
}

}  // namespace
