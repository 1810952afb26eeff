/*
 * Turns the key by a fixed step each frame and sends one design event when it starts.
 */
#include "runner/rotate_key.h"

#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/mediation_sdk.h"

void RotateKey::Start() {
    GameManager* hub = GameManager::instance.get();
    LevelManager* levels = hub ? hub->levelManager.get() : nullptr;
    // Without a hub or level manager the index counts as 0, so the event says level_1; an index of
    // 4 gives level_5.
    const int looping = levels ? levels->loopingLevelIndex : 0;
    eng::MediationSdk::Get().DesignEvent("ChestKeyShown:level_" + std::to_string(looping + 1), 0);
}

void RotateKey::Update() { transform().Rotate({0, kDegreesPerFrame, 0}); }
