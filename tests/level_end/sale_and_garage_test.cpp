// The sale's wheel (which multiplier a stop angle reads, and that turning
// winds it clockwise), the garage value bar's segment and arrow rules, and
// the ID card's share text.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "level_end/garage_value_slider.h"
#include "level_end/vehicle_id_card.h"
#include "level_end/wheel_fortune_script.h"
#include "platform/math.h"
#include "support/world_fixture.h"

namespace {

TEST(WheelFortune, StopAngleReadsTheSectorMultiplier) {
    struct Case {
        float angle;
        int multiplier;
    };
    const Case cases[] = {
        {0, 4},        // never turned
        {-400, 4},     // a = 40
        {-100, 3},     // a = 100
        {-359.9f, 5},  // a = 359 (whole degrees)
        {-44.9f, 4},  {-45, 2},   {-135, 5}, {-180, 4}, {-225, 2}, {-270, 3}, {-315, 5},
        {100, 3},      // (the wheel only turns to negative angles; the formula takes the size)
        {-720, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(WheelFortuneScript::MultiplierAt(c.angle), c.multiplier) << c.angle;
}

class WheelTurning : public test::WorldTest {};

TEST_F(WheelTurning, TurnsClockwiseAndStopsWhereItStands) {
    auto* wheel = world.CreateObject("Wheel")->AddComponent<WheelFortuneScript>();
    wheel->TurningSpeed = 100;
    wheel->ResetSpinning();
    Step(60, 1.0f / 60);
    EXPECT_NEAR(wheel->angle, -100, 2.0f);
    // Clockwise on the screen: a falling angle about the screen axis.
    EXPECT_NEAR(eng::math::ToEuler(wheel->transform().localRotation()).z, 360 + wheel->angle, 0.05f);
    EXPECT_EQ(wheel->FindIndex(), 3);
    EXPECT_FALSE(wheel->IsStartedTurning);
    const float stopped = wheel->angle;
    Step(30, 1.0f / 60);
    EXPECT_EQ(wheel->angle, stopped);
    // Hours of turning keep the angle within one turn, so the reading stays exact.
    wheel->ResetSpinning();
    wheel->TurningSpeed = 7000;
    Step(600, 1.0f / 60);
    EXPECT_GT(wheel->angle, -360.0f);
    EXPECT_EQ(wheel->FindIndex(), WheelFortuneScript::MultiplierAt(wheel->angle));
}

// The bar's example layout: 0-10K spans x -200..0, 10K-50K 0..200, then three more.
std::vector<ValueInterval> Bar() {
    return {{0, 10000, -200, 0},
            {10000, 50000, 0, 200},
            {50000, 100000, 200, 300},
            {100000, 500000, 300, 400},
            {500000, 1000000, 400, 500}};
}

TEST(GarageBar, PicksTheSegmentAndPlacesTheArrow) {
    const std::vector<ValueInterval> bar = Bar();
    struct Case {
        float value;
        int interval;  // -1: none
        float x;
    };
    const Case cases[] = {
        {0, 0, -200},
        {5000, 0, -100},
        {10000, 1, 0},          // a segment's maximum belongs to the next one
        {12000, 1, 10},         // 0 + |200 * 2000 / 40000|
        {750000, 4, 450},
        {1000000, 4, 500},      // at the last maximum: the bar's end
        {9000000, 4, 500},      // far past it: pinned at the end
        {-50, -1, -200},        // below the first segment: the bar's start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const ValueInterval sel = GarageValueSlider::SelectInterval(bar, c.value);
        EXPECT_EQ(sel, c.interval < 0 ? ValueInterval{} : bar[static_cast<size_t>(c.interval)]);
        EXPECT_FLOAT_EQ(GarageValueSlider::ArrowX(bar, sel, c.value), c.x);
    }
}

TEST(GarageBar, DataRulesWantFiveJoinedSegmentsFromZero) {
    struct Checker : eng::RuleChecker {
        int failures = 0;
        void Fail(std::string_view, std::string_view) override { ++failures; }
    };
    auto failures = [](std::vector<ValueInterval> list) {
        GarageValueSlider slider;
        slider.valueIntervalList = std::move(list);
        Checker c;
        slider.CheckRules(c);
        return c.failures;
    };
    EXPECT_EQ(failures(Bar()), 0);
    std::vector<ValueInterval> gap = Bar();
    gap[2].minValue = 60000;
    EXPECT_GT(failures(gap), 0);
    std::vector<ValueInterval> late = Bar();
    late[0].minValue = 100;
    EXPECT_GT(failures(late), 0);
    std::vector<ValueInterval> empty = Bar();
    empty[3].maxValue = empty[3].minValue;
    EXPECT_GT(failures(empty), 0);
    EXPECT_GT(failures({Bar()[0], Bar()[1]}), 0);
}

TEST(IdCard, ShareTextUsesTheShortestDecimal) {
    EXPECT_EQ(VehicleIDCard::PercentageText(12.5f), "12.5% 人拥有同款车型");
    EXPECT_EQ(VehicleIDCard::PercentageText(63), "63% 人拥有同款车型");
    EXPECT_EQ(VehicleIDCard::PercentageText(0.3f), "0.3% 人拥有同款车型");
}

}  // namespace
