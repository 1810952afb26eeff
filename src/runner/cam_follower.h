#pragma once
// A follow camera: glides toward its target plus an offset with critically
// damped smoothing. The smoothing time is FollowSpeed times the frame time, so
// a larger FollowSpeed trails further behind.
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

class CamFollower : public eng::Component {
public:
    eng::Ref<eng::GameObject> Target;  // the object followed (its transform)
    float FollowSpeed = 1;
    eng::Vector3 FollowOffset;
    eng::Vector3 velocity;  // smoothing state, kept between frames

    void Update() override;
    void VisitFields(eng::FieldVisitor& v) override;
};
