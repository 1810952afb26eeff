#pragma once
// One trigger volume of a money gate (tagged "Gate"): the amount the player
// controller applies when the player passes it, either money added to the
// worth or a factor that multiplies it. MoneyGate and MovingGate fill it in;
// the player's collider reads it.
//
// Amount texts, as the level's population hands them to the gates: a plain
// number ("-", digits, "." and decimals: "1200", "-900", "2.5"), or "x" or
// "/" followed by a factor whose decimal separator is "." or "," ("x2",
// "x1.5", "x1,5", "/0.5"). The operator only marks a factor: "/" does not
// invert it, so a halving is written "/0.5".
#include <optional>
#include <string>
#include <string_view>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
class Collider;
class MeshRenderer;
class ParticleSystem;
}  // namespace eng

class Gate : public eng::Component {
public:
    // Marks an absent amount or factor.
    static constexpr float kNone = -999999.0f;
    // What a wild card shows on its labels.
    static constexpr const char* kWildCardText = "? ? ?";

    eng::Ref<eng::Collider> otherCollider;      // the sibling side of a pair, switched off when this one is passed
    eng::Ref<eng::ParticleSystem> gateParticle; // coloured by the amount
    eng::Ref<eng::MeshRenderer> panel;          // the side's glass, tinted like its particles
    bool isMultiplication = false;              // holds a factor, not a money amount
    float gatePrice = kNone;                    // money amount
    float gateMultiplyAmount = kNone;           // factor

    float GatePrice() const { return gatePrice; }
    void SetGatePrice(float price) { gatePrice = price; }
    float GateMultiplyAmount() const { return gateMultiplyAmount; }
    void SetGateMultiplyAmount(float factor) { gateMultiplyAmount = factor; }

    // Both values absent.
    void ClearAmounts() { gatePrice = kNone; gateMultiplyAmount = kNone; }
    // Gives the side its colour: the particles take it, and the glass panel
    // takes its hue at the panel's own transparency, so a gain reads green
    // and a loss red from afar. Either may be absent.
    void SetSideColor(eng::Color c) const;

    // ---- amount texts and labels, shared by MoneyGate and MovingGate ----
    struct Amount {
        bool isMultiply = false;
        float value = 0;
    };
    // The amount an amount text stands for; nothing when it does not parse
    // (empty, stray characters, out of the float range).
    static std::optional<Amount> ParseAmount(std::string_view text);
    // A money label: "+1.2K", "-800", "0" (the runner's gate label format).
    static std::string MoneyString(float amount);
    // A factor label: "x2", "x1.5", "÷2" for 0.5, "÷4" for 0.25; a factor of
    // 0 or below shows as the plain number.
    static std::string MultiplicationAmount(float factor);
    // The particle colour of an amount: money >= 0 and factors of 1 or
    // more (or below 0) positive; money < 0 and factors in [0, 1) negative.
    static eng::Color AmountColor(const Amount& a, eng::Color positive, eng::Color negative);

    void VisitFields(eng::FieldVisitor& v) override;
};
