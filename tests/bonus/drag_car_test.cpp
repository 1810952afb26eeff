// The player's drive model on a small fixture: the shift table read from the
// needle, the gears, and the acceleration's straight climb.
#include <gtest/gtest.h>

#include "ads_analytics/quil_console_controller.h"
#include "bonus/drag_car.h"
#include "platform/input.h"
#include "platform/sdk_config.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "support/world_fixture.h"

namespace {

class DragCarTest : public test::WorldTest {
protected:
    DragCarTest() {
        eng::InstallEngineServices(world, {}, nullptr);
        auto roots = Load(R"({"objects": [{"name": "Lane", "rotation": [0, 90, 0], "components": [
            {"type": "DragCar", "gearMaxSpeedList": [60, 100, 140, 180, 220],
             "gearReachTimeList": [3, 3.5, 4, 4.5, 5], "rpmCursor": {"ref": "Lane/Cursor"},
             "gearText": {"ref": "Lane/Gear"}, "flyingText": {"ref": "Lane/Verdict"},
             "minPitch": 0.8, "maxPitch": 2.4}],
            "children": [{"name": "Cursor"}, {"name": "Gear", "components": [{"type": "Text"}]},
                         {"name": "Verdict", "components": [{"type": "Text"}]}]}]})");
        car = roots.at(0)->GetComponent<DragCar>();
        Step();
        car->InitializeDragCarToDefaults();
    }
    ~DragCarTest() override { QuilConsoleController::SetDevelopmentRun(false); }
    void SetNeedle(float z) { car->rpmCursor->transform().SetLocalEulerAngles({0, 0, z}); }

    DragCar* car = nullptr;
};

TEST_F(DragCarTest, AShiftIsJudgedByWhereTheNeedleStands) {
    struct Case {
        float z;
        bool perfect;
        float drop, pitch, reachChange;
    };
    const Case cases[] = {
        {330, true, 40, 1.3f, -1},   // 30 past the top
        {350, false, 60, 2.0f, 2},   // 10 past: early
        {60, false, 30, 1.7f, 2},    // before the top
        {290, false, 30, 1.7f, 2},   // 70 past: late
        {305, true, 40, 1.3f, -1},   // 55 past: the window's far edge
        {335, false, 60, 2.0f, 2},   // 25 past: just short of it
        {0, false, 60, 2.0f, 2},     // the top itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        car->InitializeDragCarToDefaults();
        SetNeedle(c.z);
        car->GearUp();
        EXPECT_EQ(car->currentGear, 1);
        EXPECT_EQ(car->flyingText->text(), c.perfect ? DragCar::kPerfectText : DragCar::kBadText);
        EXPECT_EQ(car->flyingText->color(), c.perfect ? car->perfectColor : car->badColor);
        EXPECT_TRUE(car->flyingText->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(car->targetRotation.z, c.drop);
        EXPECT_FLOAT_EQ(car->midPitch, c.pitch);
        EXPECT_FLOAT_EQ(car->currentReachTime, 3.5f + c.reachChange);
        EXPECT_FLOAT_EQ(car->currentMaxSpeed, 100);
        StepSeconds(DragCar::kCursorDropTime + 0.02f);  // the drop, then the climb again
        EXPECT_NEAR(DragCar::MappedAngle(car->CursorZ()), DragCar::MappedAngle(c.drop), 3.0f) << "the needle drops";
    }
}

TEST_F(DragCarTest, FivePressesReachTheFifthGearAndNoFurther) {
    car->StartMovingCar();
    for (int press = 1; press <= 7; ++press) {
        SetNeedle(320);
        car->GearUp();
        Step();
        EXPECT_EQ(car->currentGear, std::min(press, 4));
    }
    EXPECT_EQ(car->gearText->text(), "5");
    EXPECT_FLOAT_EQ(car->currentMaxSpeed, 220);
}

// C shifts up and S sends the needle climbing again, but only in a --dev run.
TEST_F(DragCarTest, TheShiftKeysWorkOnlyInADevelopmentRun) {
    for (bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "--dev" : "a player's run");
        QuilConsoleController::SetDevelopmentRun(dev);
        car->InitializeDragCarToDefaults();
        eng::Input::KeyDown(eng::Key::C);
        Step();
        EXPECT_EQ(car->currentGear, dev ? 1 : 0);
        car->InitializeDragCarToDefaults();
        eng::Input::KeyDown(eng::Key::S);
        StepSeconds(0.5f);
        EXPECT_EQ(car->CursorZ() != DragCar::kCursorRestZ, dev) << "the needle climbs";
    }
}

// The speed climbs in a straight line to just below the gear's top, along
// the facing of a car put on the turned carrier; a shift climbs on from the
// speed reached.
TEST_F(DragCarTest, TheCarAcceleratesInAStraightLineAlongTheCarsFacing) {
    car->StartMovingCar();
    StepSeconds(1.5f);
    EXPECT_NEAR(car->currentSpeed, 30, 1);
    StepSeconds(2);
    EXPECT_LT(car->currentSpeed, 60);
    EXPECT_GT(car->currentSpeed, 59);
    const eng::Vector3 p = car->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_GT(p.z, 60) << "the carrier drives down the strip";
    SetNeedle(320);
    car->GearUp();
    const float from = car->currentSpeed;
    StepSeconds(1.25f);  // half of the shortened 2.5 s
    EXPECT_NEAR(car->currentSpeed, from + (100 - from) / 2, 1.5f);
}

}  // namespace
