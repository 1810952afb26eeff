#pragma once
// A hidden button that opens the channel SDK's debug dialog after ten quick
// taps. It sits beside an eng::Button on the same object and takes that
// button's presses as taps: a tap more than a second (unscaled) after the
// previous one starts the count again. The tenth counted tap performs this
// button's own click (the listeners bound here, in "onClick", or added with
// AddListener) and opens the dialog; taps one to nine do nothing visible.
// Bind the listeners here, not on the eng::Button, whose own listeners would
// run at every tap.
#include <functional>
#include <vector>

#include "platform/call.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}

class TapDebugButton : public eng::Component {
public:
    static constexpr int RequiredTapCount = 10;
    static constexpr float ResetTime = 1.0f;  // seconds of unscaled time between taps

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }

    // One tap (a press of the button).
    void Tap();
    int tapCount() const { return _tapCount; }

    void Awake() override;
    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<TapDebugButton>& t);

private:
    void Click();

    float _lastTap = 0;  // unscaled time of the last tap
    int _tapCount = 0;
    std::vector<eng::Call> onClick_;
    std::vector<std::function<void()>> listeners_;
};
