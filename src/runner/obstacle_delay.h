#pragma once
// An obstacle whose animation starts late: its animator is switched off at
// start and on again after a random delay in [0, 2] s, so the obstacles of
// a level move out of step.
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Animator;
}  // namespace eng

class ObstacleDelay : public eng::Component {
public:
    static constexpr float kMaxDelay = 2;

    eng::Ref<eng::Animator> animator;

    void Start() override;
    void EnableAnimator();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<ObstacleDelay>& t);
};
