#pragma once
// The showroom roster of kept cars. For now only what the game flow touches:
// the close-up camera and the slot re-check on every level load.
#include "platform/fields.h"
#include "platform/object.h"

class ShowroomController : public eng::Component {
public:
    eng::Ref<eng::GameObject> showroomCamera;  // the close-up camera of a showroom car

    // Re-evaluates which podium slots are open.
    void CheckPodiumStatus();

    void VisitFields(eng::FieldVisitor& v) override { eng::Field(v, "showroomCamera", showroomCamera); }
};
