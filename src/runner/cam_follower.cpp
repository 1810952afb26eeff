#include "runner/cam_follower.h"

#include "platform/math.h"
#include "platform/time.h"

void CamFollower::Update() {
    eng::GameObject* target = Target.get();
    if (!target) return;
    const float dt = eng::time().deltaTime;
    // A frozen clock (time scale 0, pause) would make the smoothing time 0:
    // the camera stays where it is and keeps its velocity for when time runs.
    if (dt <= 0) return;
    eng::Vector3 goal = target->transform().position() + FollowOffset;
    transform().SetPosition(
        eng::math::SmoothDamp(transform().position(), goal, &velocity, FollowSpeed * dt, eng::math::kInfinity, dt));
}

void CamFollower::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "Target", Target);
    eng::Field(v, "FollowSpeed", FollowSpeed);
    eng::Field(v, "FollowOffset", FollowOffset);
    eng::Field(v, "velocity", velocity);
}
