#pragma once
// A button that breathes: while enabled it grows to 1.1 times its resting
// scale and back, 1 s each way with an in-sine ease, for as long as it is
// enabled.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/vec.h"

class ButtonPulse : public eng::Component {
public:
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 1.0f;

    eng::Ref<eng::RectTransform> buttonTransform;  // runtime: its own rectangle
    eng::Vector3 initialScale{1, 1, 1};            // the resting scale

    void OnEnable() override { ScaleThis(); }
    void OnDisable() override;
    void ScaleThis();

    void VisitFields(eng::FieldVisitor& v) override { eng::Field(v, "initialScale", initialScale); }

private:
    eng::TweenHandle pulse_;
};
