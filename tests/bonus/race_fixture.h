#pragma once
// The whole game brought to a bonus level's podium (the race offer), and to
// the start of its drag race, for the race's tests.
#include <gtest/gtest.h>

#include <string>

#include "bonus/drag_car.h"
#include "bonus/drag_race_controller.h"
#include "bonus/enemy_drag_car.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "runner/player_controller.h"
#include "showroom/showroom_controller.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace test {

class RaceTest : public GameTest {
protected:
    static constexpr const char* kRaceButton = "UI/LevelEnd/RaceCanvas/RaceButton";
    static constexpr const char* kGearUp = "DragRace/RaceUI/RpmCanvas/GearUpButton";
    static constexpr const char* kDouble = "DragRace/RaceUI/RaceEndCanvas/DoubleRewardButton";
    static constexpr const char* kNoThanks = "DragRace/RaceUI/RaceEndCanvas/NoThanksButton";
    static constexpr const char* kNext = "DragRace/RaceUI/RaceEndCanvas/NextButton";

    DragRaceController& race() { return *hub().dragRaceController; }
    DragCar& drive() { return *race().playerCarReference; }
    EnemyDragCar& rival() { return *race().enemyCarReference; }
    PlayerController& player() { return *hub().playerControllerReference; }

    // A player past four levels, the shift hint seen or not, on the podium
    // of a bonus level with a car of `worth`.
    void ToRaceOffer(float worth = 10000, bool hintSeen = true, const eng::SdkConfig& config = {}) {
        OpenStore();
        PrefStore::SetInt("LoopingLevels", 4);
        PrefStore::SetInt("CurrentLevel", 4);
        PrefStore::SetInt("DragTutorialCompleted", hintSeen ? 1 : 0);
        Launch(config);
        hub().levelManager->LoadBonusLevel(0);
        Step(3);
        player().totalWorth = worth;
        player().FinishOperations();
        ShowroomController& s = *hub().showroomController;
        s.alreadyHaveCar = false;
        s.showroomFull = false;
        s.newCarCandidate =
            std::to_string(s.newCarModelIndex) + ";" + std::to_string(s.newCarColorIndex) + ";-1;-1;-1";
        ASSERT_TRUE(StepUntil([&] { return Pressable(kRaceButton); }, 20)) << "no race offer on the podium";
        events.Clear();
    }

    // Presses the race button and steps until the countdown has begun.
    void PressRace() {
        ASSERT_TRUE(Press(kRaceButton));
        ASSERT_TRUE(StepUntil([&] { return race().countDownText->gameObject()->activeSelf(); }, 2));
    }

    // Steps until the cars drive.
    void ToGreen() { ASSERT_TRUE(StepUntil([&] { return race().isRacing; }, 6)); }

    // Steps until the needle stands `past` degrees beyond the top of the dial.
    bool WaitForNeedle(float past, float maxSeconds = 10) {
        return StepUntil([&] { return -DragCar::MappedAngle(drive().CursorZ()) >= past &&
                                      DragCar::MappedAngle(drive().CursorZ()) > -100; },
                         maxSeconds);
    }
};

}  // namespace test
