/*
 * Registers five component types under the names scene files use, once per process: a static flag
 * turns later calls into no-ops.
 */
#include "platform/path.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace eng {

void RegisterPhysicsComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = Registry::instance();
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<Rigidbody>("Rigidbody");
    r.Register<PathCreator>("PathCreator");
    r.Register<PathFollower>("PathFollower");
}

}  // namespace eng
