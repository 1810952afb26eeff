/*
 * Puts the level end's component types into the shared registry, each under a string equal to its
 * class name. The strings are written out separately, so renaming a class does not change the name
 * it is registered under.
 */
#include "level_end/reveal_registration.h"

#include "bonus/box_opening_manager.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "level_end/random_car_effect.h"
#include "level_end/vehicle_id_card.h"
#include "level_end/wheel_fortune_script.h"
#include "platform/registry.h"

void eng::RegisterRevealComponents() {
    auto& r = Registry::instance();
    r.Register<LevelEndController>("LevelEndController");
    r.Register<Car>("Car");
    r.Register<RandomCarEffect>("RandomCarEffect");
    r.Register<WheelFortuneScript>("WheelFortuneScript");
    r.Register<VehicleIDCard>("VehicleIDCard");
    // The chest room opens from the level end.
    r.Register<BoxOpeningManager>("BoxOpeningManager");
}
