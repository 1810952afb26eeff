#include "ui/view_camera.h"

#include <vector>

#include "bonus/drag_race_controller.h"
#include "core/game_manager.h"
#include "platform/camera.h"
#include "platform/world.h"
#include "runner/player_controller.h"
#include "showroom/char_movement.h"

namespace {

constexpr const char* kWalkCamera = "CharacterCamera";
constexpr const char* kCloseUpCamera = "ShowroomCamera";
constexpr const char* kRaceCamera = "RaceCamera";
// The views that show a car on its podium: a car's close-up in the hall, and
// the kept car after a keep (the next level may be loaded behind it already).
constexpr const char* kCloseUpCanvases[] = {"UI/ShowroomView/CustomizationCanvas", "UI/LevelEnd/WalkAroundCanvas"};

}  // namespace

std::string ViewCameraFault() {
    std::vector<std::string> names;
    // A camera that draws into a picture (a panel's car preview) is not a view.
    for (eng::Camera* c : eng::Camera::allCameras())
        if (!c->targetTexture().valid()) names.push_back(c->gameObject()->name());
    if (names.size() > 1) {
        std::string all;
        for (const std::string& n : names) all += (all.empty() ? "" : " and ") + n;
        return all + " render at once";
    }
    const std::string shown = names.empty() ? "no camera" : names.front();
    GameManager* hub = GameManager::instance.get();
    if (!hub) return {};
    // The drag race, counting down, running or showing its result, is seen
    // from the race camera behind the cars.
    if (DragRaceController* race = hub->dragRaceController.get()) {
        const bool raceUp = (race->rpmCanvas && race->rpmCanvas->activeInHierarchy()) ||
                            (race->raceEndCanvas && race->raceEndCanvas->activeInHierarchy());
        if (raceUp && shown != kRaceCamera) return "the drag race is shown through " + shown;
        if (raceUp) return {};
    }
    CharMovement* character = hub->showroomCharReference.get();
    if (character && character->movementEnabled && shown != kWalkCamera)
        return "the hall walk is shown through " + shown;
    if (character && character->movementEnabled) return {};
    eng::World* world = eng::World::current();
    for (const char* canvas : kCloseUpCanvases) {
        eng::GameObject* closeUp = world ? world->Find(canvas) : nullptr;
        if (closeUp && closeUp->activeInHierarchy()) return {};
    }
    // Neither the walk nor a close-up: the level, waiting for its run or
    // running, is shown through a road camera.
    PlayerController* player = hub->playerControllerReference.get();
    if (player && !player->gameEnded && (names.empty() || shown == kCloseUpCamera || shown == kWalkCamera))
        return std::string(player->gameStarted ? "a running level" : "a level waiting for its run") +
               " is shown through " + shown;
    return {};
}
