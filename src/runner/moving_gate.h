#pragma once
// A single gate volume that slides back and forth across the road between
// two end points, 2 s each way with an in-out-quad ease, for the life of the
// level. Its amount text comes from the level's population or the editor.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"
#include "runner/gate.h"

namespace eng {
template <class T>
class ComponentType;
class Text;
}  // namespace eng

class MovingGate : public eng::Component {
public:
    static constexpr float kLegSeconds = 2.0f;  // one slide from end to end

    eng::Ref<eng::Text> moneyText;      // the side's label
    std::string AmountString;           // the amount text, handed in or set in the editor
    bool isMultiplierGate = false;      // the amount is a factor
    eng::Ref<eng::GameObject> movingPart;  // slides between the end points
    eng::Ref<eng::GameObject> target01;
    eng::Ref<eng::GameObject> target02;
    float moneyAmount = Gate::kNone;
    float multiplyAmount = Gate::kNone;
    eng::Ref<Gate> movingGate;          // the side's trigger data
    eng::Color positiveColor{0.20f, 0.85f, 0.30f, 1};
    eng::Color negativeColor{0.95f, 0.20f, 0.20f, 1};
    eng::Color wildCardColor{1.00f, 0.80f, 0.10f, 1};

    void SetAmountString(const std::string& text) { AmountString = text; }
    // Parses the amount text and shows it: the side's value, label and
    // colour. A text that does not parse is logged and reads as 0.
    void InitializeGate();
    // Label "? ? ?", particle in the wild-card colour; the value stays.
    void SetAsWildCard();

    static std::string MoneyString(float amount) { return Gate::MoneyString(amount); }
    static std::string MultiplicationAmount(float factor) { return Gate::MultiplicationAmount(factor); }

    // Begins the slide toward target01.
    void Start() override;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<MovingGate>& t);

private:
    // One leg of the slide; reads the end point where the leg starts.
    void Slide(bool towardFirst);
};
