/*
 * Adds up frame time between the enter and exit triggers of the player-tagged collider and raises
 * a flag that stays up until that collider leaves.
 */
#include "showroom/show_room_item_collider.h"

#include "platform/physics.h"
#include "platform/time.h"
#include "showroom/show_room_item.h"

namespace {
constexpr const char* kPlayerTag = "ShowroomPlayer";
}  // namespace

void ShowRoomItemCollider::Update() {
    if (!isInteracting) return;
    timeSpent += eng::time().deltaTime;
    // The comparison is strict: with a limit of 1.5 and frames of 0.5 s, the third frame reaches
    // 1.5 and the fourth activates.
    if (timeSpent > interactionActivationTime) interactionActivated = true;
}

void ShowRoomItemCollider::OnTriggerEnter(eng::Collider* other) {
    if (other && other->gameObject()->CompareTag(kPlayerTag)) isInteracting = true;
}

void ShowRoomItemCollider::OnTriggerExit(eng::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kPlayerTag)) return;
    isInteracting = false;
    interactionActivated = false;
    timeSpent = 0;
}

void ShowRoomItemCollider::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "linkedShowroomItem", linkedShowroomItem);
    eng::Field(v, "interactionActivationTime", interactionActivationTime);
}
