/*
 * Switches the animator off in Start and has Invoke call EnableAnimator by name; that string
 * matches the operation registered in Declare, so rename the method and both strings together.
 */
#include "runner/obstacle_delay.h"

#include "platform/animator.h"
#include "platform/random.h"
#include "platform/registry.h"

void ObstacleDelay::Start() {
    if (eng::Animator* a = animator.get()) a->SetEnabled(false);
    Invoke("EnableAnimator", eng::random().Range(0.0f, kMaxDelay));
}

void ObstacleDelay::EnableAnimator() {
    if (eng::Animator* a = animator.get()) a->SetEnabled(true);
}

void ObstacleDelay::VisitFields(eng::FieldVisitor& v) { eng::Field(v, "animator", animator); }

void ObstacleDelay::Declare(eng::ComponentType<ObstacleDelay>& t) {
    t.Op("EnableAnimator", &ObstacleDelay::EnableAnimator);
}
