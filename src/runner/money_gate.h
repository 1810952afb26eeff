#pragma once
// A pair of side-by-side gate volumes: the player passes one and the other
// switches off. The level's population hands in two amount texts (the first
// the good side, the second the bad side); ShuffleGates parses them and puts
// them on the two sides at random, with their labels and particle colours.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"
#include "runner/gate.h"

namespace eng {
template <class T>
class ComponentType;
class Collider;
class Text;
}  // namespace eng

class MoneyGate : public eng::Component {
public:
    eng::Ref<eng::Text> moneyTextLeft;   // label over the left side
    eng::Ref<eng::Text> moneyTextRight;  // label over the right side
    std::string amountString1;           // the good side's amount text
    std::string amountString2;           // the bad side's amount text
    bool amount_1_IsMultiply = false;
    bool amount_2_IsMultiply = false;
    float moneyAmount1 = Gate::kNone;
    float moneyAmount2 = Gate::kNone;
    float multiplyAmount1 = Gate::kNone;
    float multiplyAmount2 = Gate::kNone;
    eng::Ref<Gate> leftGate;
    eng::Ref<Gate> rightGate;
    eng::Color positiveColor{0.20f, 0.85f, 0.30f, 1};
    eng::Color negativeColor{0.95f, 0.20f, 0.20f, 1};
    eng::Color wildCardColor{1.00f, 0.80f, 0.10f, 1};
    eng::Ref<eng::Collider> gateCollider1;
    eng::Ref<eng::Collider> gateCollider2;
    bool forceWildCard = false;  // always shows as a wild card
    int rnd = 0;                 // 1: amount 1 sits on the right side, 0: on the left

    void SetAmoutString1(const std::string& text) { amountString1 = text; }
    void SetAmoutString2(const std::string& text) { amountString2 = text; }
    // Parses both texts, draws the sides (rnd), sets the sides' values,
    // labels and colours; a forced wild card then hides them. A text that
    // does not parse is logged and reads as a money amount of 0.
    void ShuffleGates();
    // Hides the amounts: both labels "? ? ?", both particles the wild-card
    // colour. The sides keep their values.
    void SetAsWildCard();
    // Doubles the pair: money above 0 doubles, a factor above 0 that was not
    // written as a division becomes (f - 1) * 2 + 1; then the sides are
    // placed, labelled and coloured again on the same sides.
    void SetDouble();

    static std::string MoneyString(float amount) { return Gate::MoneyString(amount); }
    static std::string MultiplicationAmount(float factor) { return Gate::MultiplicationAmount(factor); }

    // The X key doubles the pair, in a development run only.
    void Update() override;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<MoneyGate>& t);

private:
    // Puts the parsed amounts on the sides by rnd, labels and colours them,
    // and applies a forced wild card.
    void PlaceAmounts();
};
