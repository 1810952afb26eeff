#pragma once
// Three arrows that pulse in a wave to point the way: every WaitTime seconds
// each arrow stretches along z and turns opaque, one after the other, then
// eases back to the first arrow's rest scale and transparent colour.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "platform/vec.h"

class ExitArrowsScript : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> Arrows;  // three arrows, editor data
    std::vector<eng::Ref<eng::MeshRenderer>> arrowRenderers;
    eng::Color defaultColor;    // the first arrow's colour, alpha 0
    eng::Vector3 defaultScale;  // the first arrow's local scale
    float WaitTime = 0;         // seconds between waves
    float WaitTimeCounter = 0;
    eng::SequenceHandle Sequence1, Sequence2, Sequence3;
    bool isActive = false;
    bool ready = false;

    void Start() override;
    void Update() override;

    eng::Routine ScaleUpArrow1();
    eng::Routine ScaleUpArrow2();
    eng::Routine ScaleUpArrow3();
    eng::Routine ScaleDownArrow1();
    eng::Routine ScaleDownArrow2();
    eng::Routine ScaleDownArrow3();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;

private:
    // Waits `delay`, then for 0.2 s steps arrow `index` toward (x, y, z *
    // zFactor) of its scale and its own colour made opaque; then scales down.
    eng::Routine ScaleUp(int index, float delay, float zFactor);
    // For 0.2 s steps arrow `index` toward defaultScale and defaultColor.
    eng::Routine ScaleDown(int index);
    eng::Transform* ArrowTransform(int index) const;
    eng::MeshRenderer* ArrowRenderer(int index) const;
};
