/*
 * Runs the bar that counts the net worth up after a gain. InitSlider shows the total before the
 * gain and, after a short wait, hands over to AdjustArrow, which picks the segment of the new
 * total, moves arrow and number together, and starts the timer that hides the bar. The gain must
 * already be part of the economy's net worth when InitSlider runs, because the old total is found
 * by subtracting it.
 */
#include "level_end/garage_value_slider.h"

#include <cmath>
#include <string>

#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"

void GarageValueSlider::InitSlider(float added) {
    // The bar's object may be hidden: its routines only run while it is up.
    gameObject()->SetActive(true);
    StopAllCoroutines();  // an earlier bar's hiding no longer applies
    ShowValue(NetWorth() - added);
    if (eng::RectTransform* a = arrow.get(); a && !valueIntervalList.empty())
        a->SetAnchoredPosition({valueIntervalList.front().arrowXMinPos, a->anchoredPosition().y});
    StartCoroutine(AdjustAfterDelay(added));
}

eng::Routine GarageValueSlider::AdjustAfterDelay(float added) {
    co_await eng::WaitForSeconds{kAdjustDelay};
    AdjustArrow(added);
}

void GarageValueSlider::AdjustArrow(float added) {
    const float now = NetWorth();
    const float old = now - added;
    ShowValue(old);
    selectedValueInterval = SelectInterval(valueIntervalList, now);
    const float x = ArrowX(valueIntervalList, selectedValueInterval, now);
    if (eng::RectTransform* a = arrow.get()) {
        // An earlier slide still running would overwrite the start position set below, so it is
        // killed first.
        eng::Tween::Kill(a);
        const float start = valueIntervalList.empty() ? a->anchoredPosition().x : valueIntervalList.front().arrowXMinPos;
        a->SetAnchoredPosition({start, a->anchoredPosition().y});
        eng::UITween::AnchorPosX(*a, x, kSlideSeconds);
    }
    eng::Tween::Kill(this);
    shownValue_ = old;
    eng::Ref<GarageValueSlider> self(this);
    // The tween writes shownValue_ and the callback turns each step into text, going through a Ref
    // that is checked on each update.
    eng::Tween::Float(this, &shownValue_, now, kSlideSeconds).OnUpdate([self] {
        if (GarageValueSlider* s = self.get()) s->ShowValue(s->shownValue_);
    });
    // The hide timer runs alongside the 0.5 s slide, so the final value stays up for about 2 s of
    // the 2.5 s.
    StartCoroutine(HideAfterDelay());
}

eng::Routine GarageValueSlider::HideAfterDelay() {
    co_await eng::WaitForSeconds{kHideDelay};
    gameObject()->SetActive(false);
}

ValueInterval GarageValueSlider::SelectInterval(const std::vector<ValueInterval>& list, float value) {
    ValueInterval selected;
    const size_t n = list.size() < kIntervals ? list.size() : kIntervals;
    // A range includes its minimum but not its maximum: with 0 to 100 and 100 to 200, a value of
    // 100 falls in the second.
    for (size_t k = 0; k < n; ++k)
        if (list[k].minValue <= value && value < list[k].maxValue) selected = list[k];
    if (n == kIntervals && value >= list[kIntervals - 1].maxValue) selected = list[kIntervals - 1];
    return selected;
}

float GarageValueSlider::ArrowX(const std::vector<ValueInterval>& list, const ValueInterval& s, float value) {
    const float start = list.empty() ? 0.0f : list.front().arrowXMinPos;
    const float width = s.maxValue - s.minValue;
    if (!(width > 0)) return start;  // no segment holds the value (below the first)
    // Linear within the segment: for 100 to 200 mapped to x -50 to 50, a value of 150 gives -50 +
    // |100 * 50 / 100| = 0. A value past the maximum extrapolates, which the cap below limits.
    float x = s.arrowXMinPos + std::fabs((s.arrowXMaxPos - s.arrowXMinPos) * (value - s.minValue) / width);
    if (list.size() >= kIntervals && x > list[kIntervals - 1].arrowXMaxPos) x = list[kIntervals - 1].arrowXMaxPos;
    return x;
}

float GarageValueSlider::NetWorth() const {
    GameManager* hub = GameManager::instance.get();
    EconomyManager* economy = hub ? hub->economyManager.get() : nullptr;
    return economy ? economy->NetWorth() : 0.0f;
}

void GarageValueSlider::ShowValue(float value) {
    if (eng::Text* t = garageValueText.get()) t->SetText(EconomyManager::FormatString(value));
}

void GarageValueSlider::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "arrow", arrow);
    eng::Field(v, "garageValueText", garageValueText);
    eng::Field(v, "valueIntervalList", valueIntervalList);
}

void GarageValueSlider::CheckRules(eng::RuleChecker& r) const {
    r.AtLeast(valueIntervalList, kIntervals, "valueIntervalList");
    // The checks below index five entries, so a shorter list goes no further than the count check.
    if (valueIntervalList.size() < kIntervals) return;
    r.Require(valueIntervalList[0].minValue == 0, "valueIntervalList", "must start at 0");
    for (size_t k = 0; k < kIntervals; ++k) {
        const ValueInterval& i = valueIntervalList[k];
        r.Require(i.maxValue > i.minValue, "valueIntervalList", "entry " + std::to_string(k) + " is empty");
        if (k > 0)
            r.Require(i.minValue == valueIntervalList[k - 1].maxValue, "valueIntervalList",
                      "entry " + std::to_string(k) + " does not start where the one before ends");
    }
}

void GarageValueSlider::Declare(eng::ComponentType<GarageValueSlider>& t) {
    t.Op("InitSlider", &GarageValueSlider::InitSlider).Op("AdjustArrow", &GarageValueSlider::AdjustArrow);
}
