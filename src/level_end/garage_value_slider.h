#pragma once
// The garage value bar shown after a keep: it shows the net worth before the
// keep, then slides its arrow along five segments to where the new net worth
// lies and counts the value up, and hides itself a little later.
#include <vector>

#include "level_end/value_interval.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace eng {
template <class T>
class ComponentType;
class RectTransform;
class Text;
}  // namespace eng

class GarageValueSlider : public eng::Component {
public:
    static constexpr int kIntervals = 5;          // segments the bar uses
    static constexpr float kAdjustDelay = 0.5f;   // before the arrow moves
    static constexpr float kSlideSeconds = 0.5f;  // arrow and count-up
    static constexpr float kHideDelay = 2.5f;     // after the slide starts

    eng::Ref<eng::RectTransform> arrow;
    eng::Ref<eng::Text> garageValueText;
    std::vector<ValueInterval> valueIntervalList;  // in rising net-worth order
    ValueInterval selectedValueInterval;           // runtime: the segment of the new value
    float valueAdded = 0;

    // Shows the bar with the value before `valueAdded` was kept, then moves
    // on to the new net worth.
    void InitSlider(float valueAdded);
    void AdjustArrow(float valueAdded);

    // The segment holding `value`: the last of the five whose range holds
    // it, the fifth for a value at or past its maximum, else an empty one.
    static ValueInterval SelectInterval(const std::vector<ValueInterval>& list, float value);
    // The arrow's x for `value` in `selected`, never past the fifth
    // segment's right end; at the bar's start when no segment holds it.
    static float ArrowX(const std::vector<ValueInterval>& list, const ValueInterval& selected, float value);

    void VisitFields(eng::FieldVisitor& v) override;
    // Five segments from 0 that join without gaps, each wider than nothing.
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<GarageValueSlider>& t);

private:
    eng::Routine AdjustAfterDelay(float valueAdded);
    eng::Routine HideAfterDelay();
    float NetWorth() const;
    void ShowValue(float value);
    float shownValue_ = 0;  // the counted-up value on the bar
};
