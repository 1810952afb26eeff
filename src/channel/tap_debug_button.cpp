/*
 * Counts the presses of a neighbouring button and, on a quick enough run of them, fires its own
 * listeners and then opens the SDK's debug dialog. Awake hooks Tap to the button, Tap keeps the
 * count, and Click runs the listeners.
 */
#include "channel/tap_debug_button.h"

#include "platform/channel_sdk.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/ui.h"

void TapDebugButton::Awake() {
    if (auto* button = GetComponent<eng::Button>()) {
        // The listener holds a Ref instead of this, so a press after the component is gone finds
        // null and does nothing.
        eng::Ref<TapDebugButton> self(this);
        button->AddListener([self] {
            if (TapDebugButton* t = self.get()) t->Tap();
        });
    }
}

void TapDebugButton::Tap() {
    const float now = static_cast<float>(eng::time().unscaledTime);
    // A gap of exactly one second still counts. Taps at 5.0 and 6.0 make two; one at 7.5 starts
    // again at one.
    if (now - _lastTap > ResetTime) _tapCount = 0;
    _lastTap = now;
    if (++_tapCount < RequiredTapCount) return;
    Click();
    // Cleared after Click, so listeners still read tapCount() as 10.
    _tapCount = 0;
    eng::ChannelSdk::Get().ShowDebugDialog();
}

void TapDebugButton::Click() {
    // Copies: a listener may add listeners or take the button down.
    const std::vector<eng::Call> calls = onClick_;
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const eng::Call& c : calls) c.Invoke();
    for (const auto& fn : listeners)
        if (fn) fn();
}

void TapDebugButton::VisitFields(eng::FieldVisitor& v) { eng::Field(v, "onClick", onClick_); }

void TapDebugButton::CheckRules(eng::RuleChecker& r) const {
    const auto* button = gameObject() ? gameObject()->GetComponent<eng::Button>() : nullptr;
    r.Require(button != nullptr, "onClick", "needs an eng Button on the same object to take its taps");
    if (button)
        r.Require(button->onClick().empty(), "onClick",
                  "bind the listeners here: the Button's own onClick would run at every tap");
}

void TapDebugButton::Declare(eng::ComponentType<TapDebugButton>& t) { t.Op("Tap", &TapDebugButton::Tap); }
