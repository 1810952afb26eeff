#include "core/main_scene_loader.h"

#include "platform/world.h"

void MainSceneLoader::Start() {
    world().LoadSceneAsync(world().activeSceneIndex() + 1);
}
