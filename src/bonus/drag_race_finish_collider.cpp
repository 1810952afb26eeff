/*
 * Settles the race when the player's body enters the finish volume. The opponent's entry reports
 * nothing by itself and only leaves a flag, which the player's entry reads to choose between the
 * controller's loss and win calls.
 */
#include "bonus/drag_race_finish_collider.h"

#include "bonus/drag_car.h"
#include "bonus/drag_race_controller.h"
#include "bonus/enemy_drag_car.h"
#include "platform/physics.h"

void DragRaceFinishCollider::OnTriggerEnter(eng::Collider* other) {
    DragRaceController* race = dragRaceControllerReference.get();
    if (!other || !race) return;
    eng::GameObject* body = other->gameObject();
    if (body->CompareTag(kEnemyTag)) {
        enemyWon = true;
        if (EnemyDragCar* enemy = race->enemyCarReference.get()) enemy->finishedRace = true;
    } else if (body->CompareTag(kPlayerTag)) {
        DragCar* player = race->playerCarReference.get();
        // One result per race: the volume may be met again before the next.
        if (!player || player->finishedRace || !race->isRacing) return;
        // Set before the result is reported, so another contact while the flag stands returns at
        // the guard above.
        player->finishedRace = true;
        if (enemyWon)
            race->LoseCondition();
        else
            race->WinCondition();
    }
}

void DragRaceFinishCollider::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "dragRaceControllerReference", dragRaceControllerReference);
}
