#include "level_end/reveal_registration.h"

#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "level_end/random_car_effect.h"
#include "platform/registry.h"

void eng::RegisterRevealComponents() {
    auto& r = Registry::instance();
    r.Register<LevelEndController>("LevelEndController");
    r.Register<Car>("Car");
    r.Register<RandomCarEffect>("RandomCarEffect");
}
