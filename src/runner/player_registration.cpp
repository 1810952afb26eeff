/*
 * Fills the shared Registry instance with the runner's component classes, each tied to a text
 * name. Every string here equals its class name, but the two are paired by hand: renaming a class
 * leaves its registered name as it was until the string is changed as well.
 */
#include "runner/player_registration.h"

#include "level_end/level_end_controller.h"
#include "platform/registry.h"
#include "runner/car_coating_gate.h"
#include "runner/coating_gate.h"
#include "runner/color_gate.h"
#include "runner/color_gate_script.h"
#include "runner/obstacle_delay.h"
#include "runner/player_collider.h"
#include "runner/player_controller.h"
#include "runner/rotate_key.h"
#include "runner/slot_machine_gate.h"

void eng::RegisterPlayerComponents() {
    auto& r = Registry::instance();
    r.Register<PlayerController>("PlayerController");
    r.Register<PlayerCollider>("PlayerCollider");
    r.Register<ColorGate>("ColorGate");
    r.Register<CoatingGate>("CoatingGate");
    r.Register<CarCoatingGate>("CarCoatingGate");
    r.Register<SlotMachineGate>("SlotMachineGate");
    r.Register<ObstacleDelay>("ObstacleDelay");
    r.Register<RotateKey>("RotateKey");
    r.Register<ColorGateScript>("ColorGateScript");
    r.Register<LevelEndController>("LevelEndController");
}
