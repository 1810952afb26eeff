#include "app/registration.h"

#include "core/main_scene_loader.h"
#include "platform/registry.h"

void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = eng::Registry::instance();
    r.Register<MainSceneLoader>("MainSceneLoader");
}
