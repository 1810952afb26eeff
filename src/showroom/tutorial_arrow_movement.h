#pragma once
// One arrow of the showroom tutorial: bobs 30 canvas units up and back,
// without end, from the moment it is first shown. The loop is built once and
// runs on while the arrow is hidden and shown again.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "platform/vec.h"

class TutorialArrowMovement : public eng::Component {
public:
    static constexpr float kBobHeight = 30.0f;
    static constexpr float kBobSeconds = 0.7f;

    eng::Vector3 startPos;  // not used
    eng::Vector3 newPos;
    float defaultYPos = 0;
    eng::SequenceHandle arrowSequence;

    void OnEnable() override;

    void VisitFields(eng::FieldVisitor& v) override;
};
