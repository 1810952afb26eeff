#pragma once
// A shine that sweeps over a button: while enabled, the stripe moves from
// shineStartX to shineEndX in 0.7 s, back in 0.7 s, rests 0.5 s, and again
// (a 1.9 s cycle) for as long as it is enabled.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/tween.h"

class ShineEffect : public eng::Component {
public:
    static constexpr float kSweepSeconds = 0.7f;
    static constexpr float kRestSeconds = 0.5f;

    eng::Ref<eng::GameObject> shineEffectTarget;  // the stripe
    float shineStartX = 0;
    float shineEndX = 0;
    eng::SequenceHandle shineSequence;  // runtime

    void OnEnable() override;
    void OnDisable() override { shineSequence.Kill(); }

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
};
