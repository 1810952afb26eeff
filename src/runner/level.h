#pragma once
// The root component of a runner level object. When the level starts it
// takes the economy row for the level index, scales it by the remote value
// scale and gives every gate an amount, so that a player who takes the good
// side of each gate ends near the level's average value; a teaser level
// leads to a given car value instead. It also owns the fixed camera of the
// level end.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
template <class T>
class ComponentType;
}

class MoneyGate;
class MovingGate;

class Level : public eng::Component {
public:
    eng::Ref<eng::GameObject> sellKeepCameraTransform;  // the level-end camera object
    eng::Vector3 campos{-31.77f, 17.75f, 209.7f};       // its position
    eng::Vector3 eulerAngles{21.0f, 40.23f, 0.0f};      // its local rotation, degrees
    // The gates in path order: each carries a MoneyGate or a MovingGate
    // (other objects are skipped).
    std::vector<eng::Ref<eng::GameObject>> gateList;
    eng::Ref<eng::GameObject> gateParentObject;  // the first gate's parent; hidden at the finish
    float minValue = 0;  // the row's range times the value scale
    float maxValue = 0;
    bool isTeaser = false;
    float teaserTargetAmount = 0;
    std::vector<float> multiplicationAmounts;  // factors an "x" gate may draw
    std::vector<float> divisionAmounts;        // factors a "/" gate may draw, each in (0, 1)
    bool multiplicationEnabled = false;
    float slippage = 0;  // spread of gate amounts, percent
    int gateCount = 0;
    float averageLevelValue = 0;
    float averageGateValue = 0;
    float valueCollected = 0;  // running value of the good sides
    bool wildCardEnabled = false;
    bool testLevel = false;  // the gates keep their editor amounts

    // Set-up and gate population, then tells the hub a level is live.
    void Start() override;

    // Shows the level-end camera and starts its orbit.
    void EnableSellKeepCamera();
    void DisableSellAndKeepCamera();
    // Stops the orbit and moves the camera back to campos / eulerAngles in
    // 0.8 s (out-sine).
    void ResetCameraToInitialPosition();
    // Doubles every two-sided gate.
    void SetDoubleGate();

    // The population itself (part of Start): amounts for every gate, the
    // wild card and the teaser rule.
    void InitializeGateValues();
    // Re-labels the last two gates so that the best play ends at the teased
    // value. Needs at least two gates.
    void PrepareForTease();

    // Floors to a whole number clamped to the 32-bit range (NaN reads as 0),
    // then drops the last two digits toward zero: 1299.7 gives 1200, -1250
    // gives -1200, 99 and -99 give 0.
    static float RoundValuesUp(float value);
    // The plain decimal text of an amount ("1800", "-2400", "1.5").
    static std::string AmountText(float value);

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<Level>& t);

private:
    void DoubleGateRule(MoneyGate& gate, float left, int i);
    void SingleGateRule(MovingGate& gate, float left, int i);
    float DrawEntry(const std::vector<float>& list) const;
};
