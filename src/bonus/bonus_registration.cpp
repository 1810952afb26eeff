/*
 * Ties four bonus-round classes to the names scenes use for them; a name changed here no longer
 * matches scenes that still hold the old one.
 */
#include "bonus/bonus_registration.h"

#include "bonus/chest_object_ui.h"
#include "bonus/drag_car.h"
#include "bonus/drag_race_finish_collider.h"
#include "bonus/enemy_drag_car.h"
#include "platform/registry.h"

void eng::RegisterBonusComponents() {
    auto& r = Registry::instance();
    r.Register<DragCar>("DragCar");
    r.Register<EnemyDragCar>("EnemyDragCar");
    r.Register<DragRaceFinishCollider>("DragRaceFinishCollider");
    r.Register<ChestObjectUI>("ChestObjectUI");
}
