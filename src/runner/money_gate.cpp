/*
 * Fills the two sides of a gate pair from two amount texts. ShuffleGates parses the texts into
 * this component's own fields and draws the sides; PlaceAmounts then copies those fields to the
 * Gate components and their labels. SetDouble changes the stored amounts and goes through
 * PlaceAmounts again, so it needs a ShuffleGates before it. The stored amounts and rnd are the
 * shared state: both paths place from them, which keeps sides and labels in step.
 */
#include "runner/money_gate.h"

#include "ads_analytics/quil_console_controller.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace {

// The amount of a text; a text that does not parse is reported and reads
// as a money amount of 0, so a bad label never stops the level.
Gate::Amount ReadAmount(const MoneyGate& gate, const char* field, const std::string& text) {
    // An empty text fails to parse too, so it is logged like a malformed one. The fallback is a
    // default Amount, money of 0, which AmountColor counts as positive.
    if (auto a = Gate::ParseAmount(text)) return *a;
    eng::log::Error(gate.gameObject()->Path() + " MoneyGate: " + field + " \"" + text +
                    "\" is not an amount; the side reads 0");
    return {};
}

// Writes both fields every time, so the kind not in use always holds kNone. "x2" stores money
// kNone and factor 2; "1200" stores money 1200 and factor kNone.
void Store(const Gate::Amount& a, bool& isMultiply, float& money, float& factor) {
    isMultiply = a.isMultiply;
    money = a.isMultiply ? Gate::kNone : a.value;
    factor = a.isMultiply ? a.value : Gate::kNone;
}

// One side shows one amount: its value, its label and its particle colour.
void Show(Gate* side, eng::Text* label, const Gate::Amount& a, eng::Color positive, eng::Color negative) {
    if (side) {
        side->isMultiplication = a.isMultiply;
        // Only the field of the amount's own kind is written. The other keeps what it had, which
        // is why ShuffleGates clears both sides before placing.
        if (a.isMultiply) side->gateMultiplyAmount = a.value;
        else side->gatePrice = a.value;
        side->SetSideColor(Gate::AmountColor(a, positive, negative));
    }
    if (label) label->SetText(a.isMultiply ? Gate::MultiplicationAmount(a.value) : Gate::MoneyString(a.value));
}

}  // namespace

void MoneyGate::ShuffleGates() {
    if (Gate* g = leftGate.get()) g->ClearAmounts();
    if (Gate* g = rightGate.get()) g->ClearAmounts();
    // The draw is kept in a field rather than a local, so that a later PlaceAmounts finds the same
    // sides.
    rnd = eng::random().Range(0, 2);
    Store(ReadAmount(*this, "amountString1", amountString1), amount_1_IsMultiply, moneyAmount1, multiplyAmount1);
    Store(ReadAmount(*this, "amountString2", amountString2), amount_2_IsMultiply, moneyAmount2, multiplyAmount2);
    PlaceAmounts();
}

void MoneyGate::PlaceAmounts() {
    // The flag picks the field that holds a real value; the other one holds kNone and must not
    // reach a label.
    Gate::Amount a1{amount_1_IsMultiply, amount_1_IsMultiply ? multiplyAmount1 : moneyAmount1};
    Gate::Amount a2{amount_2_IsMultiply, amount_2_IsMultiply ? multiplyAmount2 : moneyAmount2};
    // With rnd 1 the first amount goes right and the second left; any other value puts the first
    // on the left. Both calls use the same flag, so the two amounts never land on one side.
    bool firstOnRight = rnd == 1;
    Show(firstOnRight ? rightGate.get() : leftGate.get(), firstOnRight ? moneyTextRight.get() : moneyTextLeft.get(), a1,
         positiveColor, negativeColor);
    Show(firstOnRight ? leftGate.get() : rightGate.get(), firstOnRight ? moneyTextLeft.get() : moneyTextRight.get(), a2,
         positiveColor, negativeColor);
    // Must come last, because Show has just written the real labels and colours that the wild card
    // covers.
    if (forceWildCard) SetAsWildCard();
}

void MoneyGate::SetAsWildCard() {
    for (Gate* side : {leftGate.get(), rightGate.get()})
        if (side) side->SetSideColor(wildCardColor);
    for (eng::Text* label : {moneyTextLeft.get(), moneyTextRight.get()})
        if (label) label->SetText(Gate::kWildCardText);
}

void MoneyGate::SetDouble() {
    auto doubled = [](float& money, float& factor, const std::string& text) {
        // kNone is negative, so this test and the next also skip the kind that is not in use.
        // Losses stay as they are: 1200 becomes 2400, -900 remains -900.
        if (money > 0) money *= 2;
        // A division keeps its factor.
        if (factor > 0 && text.rfind('/', 0) != 0) factor = (factor - 1) * 2 + 1;
    };
    // The text is passed along because the stored factor no longer tells "/" from "x". "x1.5"
    // becomes (1.5 - 1) * 2 + 1 = 2, while "/0.5" stays 0.5.
    doubled(moneyAmount1, multiplyAmount1, amountString1);
    doubled(moneyAmount2, multiplyAmount2, amountString2);
    PlaceAmounts();
}

void MoneyGate::Update() {
    // Presses add up, since each starts from the stored amounts: a factor of 2 becomes 3, then 5.
    if (QuilConsoleController::IsDevelopmentRun() && eng::Input::GetKeyDown(eng::Key::X)) SetDouble();
}

void MoneyGate::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "moneyTextLeft", moneyTextLeft);
    eng::Field(v, "moneyTextRight", moneyTextRight);
    eng::Field(v, "amountString1", amountString1);
    eng::Field(v, "amountString2", amountString2);
    eng::Field(v, "amount_1_IsMultiply", amount_1_IsMultiply);
    eng::Field(v, "amount_2_IsMultiply", amount_2_IsMultiply);
    eng::Field(v, "moneyAmount1", moneyAmount1);
    eng::Field(v, "moneyAmount2", moneyAmount2);
    eng::Field(v, "multiplyAmount1", multiplyAmount1);
    eng::Field(v, "multiplyAmount2", multiplyAmount2);
    eng::Field(v, "leftGate", leftGate);
    eng::Field(v, "rightGate", rightGate);
    eng::Field(v, "positiveColor", positiveColor);
    eng::Field(v, "negativeColor", negativeColor);
    eng::Field(v, "wildCardColor", wildCardColor);
    eng::Field(v, "gateCollider1", gateCollider1);
    eng::Field(v, "gateCollider2", gateCollider2);
    eng::Field(v, "forceWildCard", forceWildCard);
    eng::Field(v, "rnd", rnd);
}

void MoneyGate::CheckRules(eng::RuleChecker& r) const {
    r.Require(static_cast<bool>(leftGate), "leftGate", "needs the left side's Gate");
    r.Require(static_cast<bool>(rightGate), "rightGate", "needs the right side's Gate");
    // The population replaces the texts; an editor text must still read.
    r.Require(amountString1.empty() || Gate::ParseAmount(amountString1).has_value(), "amountString1",
              "\"" + amountString1 + "\" is not an amount (a number, or x / followed by a factor)");
    // Empty is let through by its own test, because ParseAmount refuses an empty text.
    r.Require(amountString2.empty() || Gate::ParseAmount(amountString2).has_value(), "amountString2",
              "\"" + amountString2 + "\" is not an amount (a number, or x / followed by a factor)");
}

void MoneyGate::Declare(eng::ComponentType<MoneyGate>& t) {
    t.Op("SetAmoutString1", &MoneyGate::SetAmoutString1)
        .Op("SetAmoutString2", &MoneyGate::SetAmoutString2)
        .Op("ShuffleGates", &MoneyGate::ShuffleGates)
        .Op("SetAsWildCard", &MoneyGate::SetAsWildCard)
        .Op("SetDouble", &MoneyGate::SetDouble);
}
