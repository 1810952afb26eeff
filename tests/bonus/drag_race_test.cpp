// The drag race on the real strip: the set-up of both lanes, the countdown,
// the finish trigger, the prize and its video, the shift hint's slow motion
// and the way back to the decision.
#include <gtest/gtest.h>

#include <cmath>

#include "bonus/drag_race_finish_collider.h"
#include "core/economy_manager.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "race_fixture.h"

namespace {

class DragRace : public test::RaceTest {};

TEST_F(DragRace, BothCarsStandOnTheirLanesFacingTheFinish) {
    ToRaceOffer();
    PressRace();
    LevelEndController& end = *player().levelEndController;
    Car* mine = race().selectedPlayerCar.get();
    Car* theirs = race().selectedEnemyCar.get();
    ASSERT_EQ(mine, end.enabledCar.get());
    ASSERT_EQ(theirs, end.enabledDragCar.get());
    EXPECT_TRUE(theirs->gameObject()->activeInHierarchy());
    EXPECT_EQ(mine->transform().parent(), &drive().transform());
    EXPECT_EQ(theirs->transform().parent(), &rival().transform());
    const eng::Vector3 finish = race().finishTransform->transform().position();
    for (Car* car : {mine, theirs}) {
        const eng::Vector3 toFinish = (finish - car->transform().position()).Normalized();
        EXPECT_GT(eng::Vector3::Dot(car->transform().forward(), toFinish), 0.99f) << car->carName;
    }
    EXPECT_GT(eng::Vector3::Dot(drive().DriveDirection(), mine->transform().forward()), 0.999f);
    EXPECT_GT(race().roadLength, 900.0f);
}

// From the press: 0.2 s of black, then the countdown's timeline.
TEST_F(DragRace, CountdownLightsTheLampsAndStartsTheRace) {
    ToRaceOffer();
    ASSERT_TRUE(Press(kRaceButton));
    Step(1);  // the click lands
    struct Mark {
        float at;  // seconds after the scene is set up
        const char* text;
        bool red, yellow, green;  // covers still on
        bool racing;
    };
    const Mark marks[] = {{0.45f, "", true, true, true, false},    {0.55f, "3", true, true, true, false},
                          {1.55f, "2", false, true, true, false},  {2.55f, "1", false, false, true, false},
                          {3.55f, "GO!", false, false, false, false}, {3.75f, "", false, false, false, true}};
    ASSERT_TRUE(StepUntil([&] { return race().countDownText->gameObject()->activeSelf(); }, 1));
    float t = 0;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.at);
        StepSeconds(m.at - t);
        t = m.at;
        if (*m.text) {
            EXPECT_EQ(race().countDownText->text(), m.text);
        }
        EXPECT_EQ(race().countDownText->gameObject()->activeSelf(), !m.racing);
        EXPECT_EQ(race().redLightBlock->activeSelf(), m.red);
        EXPECT_EQ(race().yellowLightBlock->activeSelf(), m.yellow);
        EXPECT_EQ(race().greenLightBlock->activeSelf(), m.green);
        EXPECT_EQ(race().isRacing, m.racing);
        EXPECT_EQ(Pressable(kGearUp), m.racing);
    }
    EXPECT_EQ(AnalyticsCount("DragRaceStarted:bonus_level_5_1:" +
                             std::to_string(player().levelEndController->carIndexInList)),
              1u);
}

// Win with worth 10 000: half of it, or all of it after the video; the
// next button returns to the decision with the car back on the podium.
TEST_F(DragRace, AWinPaysHalfTheWorthAndTheVideoDoublesIt) {
    for (bool video : {false, true}) {
        SCOPED_TRACE(video ? "doubled" : "plain");
        ToRaceOffer(10000);
        Car* car = player().levelEndController->enabledCar.get();
        const eng::Vector3 podium = car->transform().position();
        eng::Transform* home = car->transform().parent();
        PressRace();
        ToGreen();
        const float money = hub().economyManager->globalMoney;
        race().WinCondition();
        EXPECT_FALSE(race().rpmCanvas->activeSelf());
        EXPECT_EQ(race().winMoneyText->text(), "5K");
        StepSeconds(1.05f);
        EXPECT_TRUE(race().youWinText->activeSelf());
        EXPECT_FALSE(race().youLoseText->activeSelf());
        EXPECT_EQ(AnalyticsCount("DragRaceWin:bonus_level_5_1:" +
                                 std::to_string(player().levelEndController->carIndexInList)),
                  1u);
        EXPECT_FALSE(Pressable(kNoThanks)) << "the plain prize waits a second";
        EXPECT_FALSE(rival().moving) << "the opponent stops with the result";
        if (video) {
            ASSERT_TRUE(Press(kDouble));
            ASSERT_TRUE(StepUntil([&] { return Pressable(kNext); }, 5));
            EXPECT_EQ(race().winMoneyText->text(), "10K");
        } else {
            StepSeconds(1.0f);
            ASSERT_TRUE(Press(kNoThanks));
            ASSERT_TRUE(StepUntil([&] { return Pressable(kNext); }, 3));
        }
        EXPECT_FLOAT_EQ(hub().economyManager->globalMoney, money + (video ? 10000 : 5000));
        EXPECT_FALSE(Pressable(kDouble));
        EXPECT_FALSE(Pressable(kNoThanks));
        ASSERT_TRUE(Press(kNext));
        ASSERT_TRUE(StepUntil([&] { return Pressable("UI/LevelEnd/SellAndKeepCanvas/KeepButton"); }, 3));
        EXPECT_FALSE(race().dragCameraReference->activeSelf());
        EXPECT_EQ(car->transform().parent(), home);
        EXPECT_LT(eng::Vector3::Distance(car->transform().position(), podium), 1e-3f);
        EXPECT_FLOAT_EQ(hub().economyManager->globalMoney, money + (video ? 10000 : 5000)) << "paid once";
        Close();
    }
}

TEST_F(DragRace, ALossPaysNothingAndOffersOnlyTheNextButton) {
    ToRaceOffer(10000);
    PressRace();
    ToGreen();
    const float money = hub().economyManager->globalMoney;
    race().LoseCondition();
    StepSeconds(1.05f);
    EXPECT_TRUE(race().youLoseText->activeSelf());
    EXPECT_FALSE(race().youWinText->activeSelf());
    EXPECT_EQ(race().winMoneyText->text(), "0");
    EXPECT_TRUE(Pressable(kNext));
    StepSeconds(1.5f);
    EXPECT_FALSE(Pressable(kDouble));
    EXPECT_FALSE(Pressable(kNoThanks));
    EXPECT_EQ(hub().economyManager->globalMoney, money);
}

// Both carriers through the finish in one fixed step: the opponent's body
// is processed first, so the player loses; alone, the player wins.
TEST_F(DragRace, TheFirstCarThroughTheFinishWins) {
    for (bool together : {true, false}) {
        SCOPED_TRACE(together ? "same step" : "player alone");
        ToRaceOffer();
        PressRace();
        ToGreen();
        const float z = race().finishTransform->transform().position().z;
        auto justBefore = [&](eng::Component& carrier) {
            eng::Vector3 p = carrier.transform().position();
            carrier.transform().SetPosition({p.x, p.y, z - 3.0f});
            eng::Physics::ResetSweep(carrier.gameObject());
        };
        justBefore(drive());
        justBefore(rival());
        if (!together) rival().transform().SetPosition(rival().transform().position() - eng::Vector3{0, 0, 100});
        eng::Physics::ResetSweep(rival().gameObject());
        drive().currentSpeed = rival().currentSpeed = 200;
        drive().StopAcceleration();
        rival().StopAcceleration();
        Step(3);
        EXPECT_TRUE(drive().finishedRace);
        EXPECT_EQ(race().finishColliderReference->enemyWon, together);
        StepSeconds(1.05f);
        EXPECT_EQ(race().youLoseText->activeSelf(), together);
        EXPECT_EQ(race().youWinText->activeSelf(), !together);
        Close();
    }
}

// The first race shows the shift hint in slow motion once the needle passes
// the top. A press ends it; so does the race's end without a press, and so
// does a level load.
TEST_F(DragRace, TheShiftHintsSlowMotionAlwaysEnds) {
    enum class End { Press, Finish, LevelLoad };
    for (End end : {End::Press, End::Finish, End::LevelLoad}) {
        SCOPED_TRACE(static_cast<int>(end));
        ToRaceOffer(10000, /*hintSeen=*/false);
        PressRace();
        ToGreen();
        ASSERT_TRUE(StepUntil([&] { return race().dragTutorialHolder->activeSelf(); }, 5));
        EXPECT_FLOAT_EQ(eng::time().timeScale, DragRaceController::kHintTimeScale);
        EXPECT_GT(DragCar::MappedAngle(drive().CursorZ()), -55);
        EXPECT_EQ(PrefStore::GetInt("DragTutorialCompleted"), 1);
        switch (end) {
            case End::Press: ASSERT_TRUE(Press(kGearUp)); break;
            case End::Finish: race().WinCondition(); break;
            case End::LevelLoad: hub().levelManager->LoadNextLevel(); break;
        }
        Step(2);
        EXPECT_FLOAT_EQ(eng::time().timeScale, 1.0f);
        EXPECT_FALSE(race().dragTutorialHolder->activeSelf());
        EXPECT_TRUE(race().dragTutorialCompleted);
        // A level load ends the race itself: its dial does not stay over the new level.
        if (end == End::LevelLoad) {
            EXPECT_FALSE(race().rpmCanvas->activeSelf() || race().isRacing);
        }
        Close();
    }
}

}  // namespace
