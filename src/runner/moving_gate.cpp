/*
 * Runs a single gate that slides back and forth between two targets. InitializeGate parses the
 * amount text and hands the result to the side's Gate and the label; SetAsWildCard covers that
 * display afterwards. The motion is independent of the amount: Start begins the first leg, and
 * each finished leg starts the next in the opposite direction.
 */
#include "runner/moving_gate.h"

#include "platform/ease.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/ui.h"

// Can be run again after the text changes: the side is cleared first, so a switch from "x2" to
// "500" leaves no old factor behind. The gate's own fields are filled even when the side or label
// is absent.
void MovingGate::InitializeGate() {
    Gate* side = movingGate.get();
    if (side) side->ClearAmounts();
    Gate::Amount a;
    if (auto parsed = Gate::ParseAmount(AmountString)) {
        a = *parsed;
    } else {
        // The amount keeps its defaults here, so the gate carries money of 0.
        eng::log::Error(gameObject()->Path() + " MovingGate: AmountString \"" + AmountString +
                        "\" is not an amount; the gate reads 0");
    }
    isMultiplierGate = a.isMultiply;
    moneyAmount = a.isMultiply ? Gate::kNone : a.value;
    multiplyAmount = a.isMultiply ? a.value : Gate::kNone;
    if (side) {
        side->isMultiplication = a.isMultiply;
        if (a.isMultiply) side->gateMultiplyAmount = a.value;
        else side->gatePrice = a.value;
        side->SetSideColor(Gate::AmountColor(a, positiveColor, negativeColor));
    }
    if (eng::Text* label = moneyText.get())
        label->SetText(a.isMultiply ? Gate::MultiplicationAmount(a.value) : Gate::MoneyString(a.value));
}

// Call it after InitializeGate, which would write the real label and colour over it. The amounts
// stay in place.
void MovingGate::SetAsWildCard() {
    if (Gate* side = movingGate.get()) side->SetSideColor(wildCardColor);
    if (eng::Text* label = moneyText.get()) label->SetText(Gate::kWildCardText);
}

void MovingGate::Start() { Slide(true); }

// One call is one leg. The first runs from wherever the part stands to target01, the next to
// target02, and so on.
void MovingGate::Slide(bool towardFirst) {
    eng::GameObject* part = movingPart.get();
    eng::GameObject* end = (towardFirst ? target01 : target02).get();
    // A missing part or target ends the motion for good, as only a completed leg starts another.
    if (!part || !end) return;
    // The tween lives with the sliding part; the next leg needs this gate too.
    eng::Ref<MovingGate> self(this);
    eng::Tween::Move(part->transform(), end->transform().position(), kLegSeconds)
        .SetEase(eng::Ease::InOutQuad)
        .OnComplete([self, towardFirst] {
            // The gate may be destroyed while the part is still sliding; the reference then gives
            // null and the chain stops.
            if (MovingGate* gate = self.get()) gate->Slide(!towardFirst);
        });
}

void MovingGate::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "moneyText", moneyText);
    eng::Field(v, "AmountString", AmountString);
    eng::Field(v, "isMultiplierGate", isMultiplierGate);
    eng::Field(v, "movingPart", movingPart);
    eng::Field(v, "target01", target01);
    eng::Field(v, "target02", target02);
    eng::Field(v, "moneyAmount", moneyAmount);
    eng::Field(v, "multiplyAmount", multiplyAmount);
    eng::Field(v, "movingGate", movingGate);
    eng::Field(v, "positiveColor", positiveColor);
    eng::Field(v, "negativeColor", negativeColor);
    eng::Field(v, "wildCardColor", wildCardColor);
}

void MovingGate::CheckRules(eng::RuleChecker& r) const {
    // The sliding part and targets are not required, since Slide simply returns without them and
    // the gate stands still.
    r.Require(static_cast<bool>(movingGate), "movingGate", "needs the side's Gate");
    r.Require(AmountString.empty() || Gate::ParseAmount(AmountString).has_value(), "AmountString",
              "\"" + AmountString + "\" is not an amount (a number, or x / followed by a factor)");
}

void MovingGate::Declare(eng::ComponentType<MovingGate>& t) {
    t.Op("SetAmountString", &MovingGate::SetAmountString)
        .Op("InitializeGate", &MovingGate::InitializeGate)
        .Op("SetAsWildCard", &MovingGate::SetAsWildCard);
}
