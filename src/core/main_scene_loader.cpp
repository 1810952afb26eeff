#include "core/main_scene_loader.h"

#include "platform/mediation_sdk.h"
#include "platform/world.h"

void MainSceneLoader::Start() {
    // Remote values are read by each reader at its own moment; nothing is
    // re-read when the configuration arrives, so the handler does nothing.
    eng::MediationSdk::Get().onRemoteConfigInitialised.Subscribe(this, [] {});
    world().LoadSceneAsync(world().activeSceneIndex() + 1);
}
