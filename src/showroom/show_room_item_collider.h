#pragma once
// A podium's dwell timer: while the character stands on the podium the time
// adds up, and past interactionActivationTime the interaction counts as
// activated; stepping off clears it.
#include "platform/fields.h"
#include "platform/object.h"

class ShowRoomItem;

class ShowRoomItemCollider : public eng::Component {
public:
    eng::Ref<ShowRoomItem> linkedShowroomItem;
    float interactionActivationTime = 1.5f;
    bool isInteracting = false;
    bool interactionActivated = false;
    float timeSpent = 0;

    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    void VisitFields(eng::FieldVisitor& v) override;
};
