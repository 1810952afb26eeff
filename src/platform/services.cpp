/*
 * Sets up the engine in two independent halves: one call fills a given world with its services,
 * the other registers component types and touches no world.
 */
#include "platform/services.h"

#include "platform/console.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/sdk_config.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/web.h"

namespace eng {

// Call order matters here, so a new service must be placed where its turn falls; the console is
// added last, after the SDKs, which alone receive `sdk` and `events`.
void InstallEngineServices(World& world, const SdkConfig& sdk, EventLog* events) {
    InstallInput(world);
    InstallUI(world);
    InstallPhysics(world);
    InstallTweens(world);
    InstallMedia(world);
    InstallWeb(world);
    InstallSdks(world, sdk, events);
    world.AddService<Console>();
}

// Nav registers components but has no install call above; input, tweens and web are the reverse.
void RegisterEngineComponents() {
    RegisterUIComponents();
    RegisterPhysicsComponents();
    RegisterMediaComponents();
    RegisterNavComponents();
}

}  // namespace eng
