#pragma once
// Small helpers shared by the UI manager's files: the hub's managers (null
// when absent), the level tag, and showing or hiding canvas groups and
// objects through possibly empty references.
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "runner/player_controller.h"

class Car;
class EconomyManager;
class Level;
class LevelEndController;

namespace ui_access {

inline GameManager* Hub() { return GameManager::instance.get(); }

template <class T>
T* FromHub(eng::Ref<T> GameManager::*member) {
    GameManager* hub = Hub();
    return hub ? (hub->*member).get() : nullptr;
}

inline LevelManager* Levels() { return FromHub(&GameManager::levelManager); }
inline PlayerController* Player() { return FromHub(&GameManager::playerControllerReference); }

inline int LoopingCounter() {
    LevelManager* levels = Levels();
    return levels ? levels->loopingLevelIndex : 0;
}
inline int CurrentLevelIndex() {
    LevelManager* levels = Levels();
    return levels ? levels->currentLevelIndex : 0;
}
inline std::string LevelTag() {
    LevelManager* levels = Levels();
    return levels ? levels->LevelTag() : std::string("level_1");
}
inline float TotalWorth() {
    PlayerController* player = Player();
    return player ? player->totalWorth : 0.0f;
}

LevelEndController* LevelEnd();
// The car on the podium: the live level end's revealed car, else the hub's.
Car* EnabledCar();
Level* CurrentLevel();

// Shown: alpha 1, interactable, catching touches; hidden: none of them.
inline void SetShown(eng::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}
inline void SetInteractive(eng::CanvasGroup* group, bool on) {
    if (!group) return;
    group->SetInteractable(on);
    group->SetBlocksRaycasts(on);
}
inline void SetObjectActive(eng::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}
template <class C>
void SetObjectActive(const eng::Ref<C>& ref, bool active) {
    if constexpr (std::is_same_v<C, eng::GameObject>) {
        if (eng::GameObject* g = ref.get()) g->SetActive(active);
    } else {
        if (C* c = ref.get()) c->gameObject()->SetActive(active);
    }
}
template <class C>
bool ObjectActive(const eng::Ref<C>& ref) {
    if constexpr (std::is_same_v<C, eng::GameObject>) {
        eng::GameObject* g = ref.get();
        return g && g->activeSelf();
    } else {
        C* c = ref.get();
        return c && c->gameObject()->activeSelf();
    }
}
inline void SetAlpha(eng::CanvasGroup* group, float alpha) {
    if (group) group->SetAlpha(alpha);
}

}  // namespace ui_access
