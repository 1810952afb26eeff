/*
 * Stages the reveal at the end of a level. All cars are hidden at start; EnableCarByIndex then
 * opens the box, shows and paints the one car named by the avatar's index, hands it the avatar so
 * its ride can begin, and picks a drag opponent. The blast, sound and box particles follow a
 * second later through delayed calls. The choice is left in enabledCar, carIndexInList and
 * enabledDragCar, and it is reported even when the index has no car.
 */
#include "level_end/level_end_controller.h"

#include <string>

#include "channel/md.h"
#include "channel/md_data.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "core/sound_manager.h"
#include "level_end/car.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/mediation_sdk.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "runner/avatar_controller.h"
#include "runner/camera_rotate_around.h"
#include "runner/player_controller.h"
#include "showroom/showroom_controller.h"

namespace {

constexpr float kEffectDelay = 1.0f;  // seconds from the reveal to the blast and box drop
constexpr const char* kUnboxTrigger = "UnboxTrigger";

LevelManager* Levels() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->levelManager.get() : nullptr;
}

}  // namespace

void LevelEndController::Start() { DisableAllCars(); }

void LevelEndController::OnDestroy() {
    // Kills by id only while a tween manager exists, as it may already be gone at shutdown.
    if (eng::TweenManager::Current(false)) eng::Tween::Kill(garageTweenID);
}

// Random.Range leaves out its upper bound. With n = 6, car 0 gets 1 to 5, car 5 gets 1 to 4, and
// car 3 gets 2. With n = 2, car 1 is the top car and has no opponent, so the result is -1.
int LevelEndController::PickDragOpponent(int i, int n, eng::Random& random) {
    if (i < 0 || i >= n) return -1;
    if (i == 0) return n >= 2 ? random.Range(1, n) : -1;
    if (i == n - 1) return i >= 2 ? random.Range(1, i) : -1;
    return i - 1;
}

void LevelEndController::EnableCarByIndex(AvatarController* avatarRef) {
    if (!avatarRef) return;
    // The delayed calls name their methods by string; those names match the ops registered in
    // Declare, so a rename must change both.
    Invoke("LateBlast", kEffectDelay);
    if (eng::Animator* box = boxAnimator.get()) box->SetTrigger(kUnboxTrigger);
    if (eng::ParticleSystem* balloons = baloonParticle.get()) balloons->Play();
    Invoke("CallBoxDropParticles", kEffectDelay);

    const int i = avatarRef->currentCarModelIndex;
    const int n = static_cast<int>(carList.size());
    PlayerController* player = avatarRef->playerController.get();
    // Without a player the car keeps its authored paint, since kUnpainted tells PaintCar to leave
    // it alone.
    const int colorIndex = player ? player->selectedColorIndex : Car::kUnpainted;

    DisableAllCars();
    Car* car = (i >= 0 && i < n) ? carList[static_cast<size_t>(i)].get() : nullptr;
    if (car) {
        car->gameObject()->SetActive(true);
        car->InitializeCar(avatarRef);
        car->PaintCar(colorIndex);
    } else {
        eng::log::Error("LevelEndController: no car for car model index " + std::to_string(i));
    }
    enabledCar = car;
    carIndexInList = i;

    const int j = PickDragOpponent(i, n, eng::random());
    // A non-negative j is below n, so the lookup stays in range. The opponent is only remembered
    // here, not activated.
    enabledDragCar = j >= 0 ? carList[static_cast<size_t>(j)].get() : nullptr;

    if (car) {
        // One flag is stored per model, such as "Enabled_3" for index 3, and only when a car was
        // really shown.
        PrefStore::SetInt("Enabled_" + std::to_string(i), 1);
        if (GameManager* hub = GameManager::instance.get())
            if (ShowroomController* showroom = hub->showroomController.get())
                showroom->GenerateShowroomCar(i, colorIndex);
    }
    RecordShowCarAtEnd("LevelEdnShowCar", i);
    LevelManager* levels = Levels();
    // The reported level counts from 1: loopingLevelIndex 0 gives 1, as does a missing level
    // manager.
    const int level = (levels ? levels->loopingLevelIndex : 0) + 1;
    MD::AddMd(MDData::Event_self_ingame,
              MD::Attrs{{MDData::Key_level, std::to_string(level)}, {MDData::Key_type, std::to_string(i)}});
}

void LevelEndController::DisableAllCars() {
    for (auto& c : carList)
        if (Car* car = c.get()) car->gameObject()->SetActive(false);
}

void LevelEndController::LateBlast() {
    if (eng::ParticleSystem* p = blastParticle.get()) p->Play();
}

void LevelEndController::CallBoxDropParticles() {
    if (GameManager* hub = GameManager::instance.get())
        if (SoundManager* sound = hub->soundManager.get()) sound->Play_LevelEndSuccess();
    for (auto& p : boxDropParticle)
        if (eng::ParticleSystem* system = p.get()) system->Play();
}

// Joins the parts with colons: prefix "A" and index 3 give "A:level_1:3" when there is no level
// manager.
void LevelEndController::RecordShowCarAtEnd(const std::string& initialString, int selectedCarIndex) {
    LevelManager* levels = Levels();
    const std::string tag = levels ? levels->LevelTag() : std::string("level_1");
    eng::MediationSdk::Get().DesignEvent(initialString + ":" + tag + ":" + std::to_string(selectedCarIndex), 0);
}

// enabledCar, enabledDragCar and carIndexInList are not visited; EnableCarByIndex sets them during
// play.
void LevelEndController::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "carList", carList);
    eng::Field(v, "carTargetTransform", carTargetTransform);
    eng::Field(v, "garageTweenID", garageTweenID);
    eng::Field(v, "boxAnimator", boxAnimator);
    eng::Field(v, "cameraRotator", cameraRotator);
    eng::Field(v, "blastParticle", blastParticle);
    eng::Field(v, "boxDropParticle", boxDropParticle);
    eng::Field(v, "baloonParticle", baloonParticle);
}

void LevelEndController::Declare(eng::ComponentType<LevelEndController>& t) {
    t.Op("DisableAllCars", &LevelEndController::DisableAllCars)
        .Op("LateBlast", &LevelEndController::LateBlast)
        .Op("CallBoxDropParticles", &LevelEndController::CallBoxDropParticles);
}
