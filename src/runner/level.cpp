#include "runner/level.h"

#include "core/game_manager.h"

void Level::Start() {
    if (GameManager* hub = GameManager::instance.get()) hub->newLevelReady = true;
}
