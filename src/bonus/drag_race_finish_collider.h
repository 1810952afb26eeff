#pragma once
// The drag race's finish line: a trigger volume. The first car through it
// wins: when the opponent's body ("EnemyDragCar") enters first, the
// player's arrival ("PlayerDragCar") is a loss, otherwise a win. Both in
// the same step count in contact order (the body created first first).
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Collider;
}  // namespace eng

class DragRaceController;

class DragRaceFinishCollider : public eng::Component {
public:
    static constexpr const char* kPlayerTag = "PlayerDragCar";
    static constexpr const char* kEnemyTag = "EnemyDragCar";

    eng::Ref<DragRaceController> dragRaceControllerReference;
    bool enemyWon = false;  // runtime: the opponent crossed first

    void OnTriggerEnter(eng::Collider* other) override;

    void VisitFields(eng::FieldVisitor& v) override;
};
