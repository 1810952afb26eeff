/*
 * Ties four runner component classes to the text names the registry gets for them; each name is
 * spelled exactly like its class.
 */
#include "runner/level_registration.h"

#include "platform/registry.h"
#include "runner/camera_rotate_around.h"
#include "runner/gate.h"
#include "runner/money_gate.h"
#include "runner/moving_gate.h"

namespace eng {

void RegisterLevelComponents() {
    auto& r = Registry::instance();
    r.Register<Gate>("Gate");
    r.Register<MoneyGate>("MoneyGate");
    r.Register<MovingGate>("MovingGate");
    r.Register<CameraRotateAround>("CameraRotateAround");
}

}  // namespace eng
