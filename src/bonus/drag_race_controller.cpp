/*
 * Destroys whichever race cars still exist; an empty reference is passed over.
 */
#include "bonus/drag_race_controller.h"

#include "platform/world.h"

void DragRaceController::DisableCars() {
    if (eng::GameObject* enemy = selectedEnemyCar.get()) world().Destroy(enemy);
    if (eng::GameObject* player = selectedPlayerCar.get()) world().Destroy(player);
}
