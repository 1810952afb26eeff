/*
 * Plays the level-end ride into a car and then runs the car's paint, lights and drive-off.
 * InitializeCar takes the wheel and camera rig from the avatar, moves it to the start of a path,
 * and a follower carries it on until LockWheelIn brings it to the wheel's place; the door then
 * closes and the black-out starts. Tweens, delayed calls and path triggers link these steps, so
 * each ride step checks skipped_ before it acts. SkipAnimation sets that flag and jumps to the end
 * pose, while blackOutStarted_ lets only one of the two routes start the black-out.
 */
#include "level_end/car.h"

#include "core/game_manager.h"
#include "level_end/level_end_controller.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/registry.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"
#include "showroom/showroom_controller.h"
#include "ui/ui_manager.h"

namespace {

constexpr float kCameraPoseTime = 1.0f;
// Equal to the camera's pose time, so the rig sets off as the camera settles. The path itself is
// joined about 3 s after InitializeCar: 1 s of waiting and 2 s of moving.
constexpr float kToPathStartDelay = 1.0f;
constexpr float kToPathStartTime = 2.0f;
constexpr float kRideSpeed = 5.0f;
constexpr float kDoorOpenTime = 1.0f;
constexpr float kLockInTime = 1.0f;
constexpr float kDoorCloseTime = 0.5f;
constexpr float kSkipAllDelay = 0.4f;
constexpr float kHaloScale = 1.5f;
constexpr float kBlinkPeriod = 1.0f;
// Half of the period: lit for 0.5 s, dark for 0.5 s, then lit again. It must stay below the
// period, or the lamps would still be due to go dark when the next flash begins.
constexpr float kBlinkLitTime = 0.5f;
constexpr float kTurnBackTime = 1.0f;
constexpr float kDriveOffTime = 8.0f;
// At 0.2 s a loop this is 225 degrees a second; at the race time of 0.05 s it is 900.
constexpr float kTyreStep = -45.0f;  // degrees about z per loop
constexpr float kTyreLoopTime = 0.2f;
constexpr float kRaceTyreLoopTime = 0.05f;
constexpr const char* kTyreRaceId1 = "RotateTyre01";
constexpr const char* kTyreRaceId2 = "RotateTyre02";
constexpr const char* kPodiumRotateId = "PodiumRotate";

UIManager* Ui() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->uiManager.get() : nullptr;
}

// Linear ease and incremental loops join the 45-degree steps into one even turn, each loop going
// on from where the last ended. A null id leaves the tween unnamed, so the kills by id in
// StopRotateTyres do not reach it.
void SpinTyre(eng::GameObject* tyre, float loopTime, const char* id) {
    if (!tyre) return;
    auto t = eng::Tween::LocalRotate(tyre->transform(), {0, 0, kTyreStep}, loopTime)
                 .SetEase(eng::Ease::Linear)
                 .SetLoops(-1, eng::LoopType::Incremental);
    if (id) t.SetId(id);
}

}  // namespace

void Car::Start() {
    if (eng::ParticleSystem* smoke = wheelSmoke.get()) smoke->Stop();
    // Multiplies the scale the halo already has, so this must run once per halo: 0.2 becomes 0.3,
    // and a second pass would make it 0.45.
    for (auto& halo : blinkerSemiSpheres)
        if (eng::GameObject* h = halo.get()) h->transform().SetLocalScale(h->transform().localScale() * kHaloScale);
}

void Car::Update() {
    // Blinking starts from the flag, not from a direct call, so setting blinkEnabled is enough.
    // The blinking flag keeps later frames from adding another repeating call, and the racing
    // model never blinks.
    if (blinkEnabled && carName != kRacingModelName && !blinking) {
        InvokeRepeating("EnableBlinkLights", 0, kBlinkPeriod);
        blinking = true;
    }
}

// ---- the ride ---------------------------------------------------------------

void Car::InitializeCar(AvatarController* avatarRef) {
    // Without an avatar there is no rig to move, so nothing starts and the skip button stays as it
    // is.
    if (!avatarRef) return;
    if (GameManager* hub = GameManager::instance.get()) hub->enabledGarageCar = this;
    wheelObjectReference = avatarRef->wheelParent;
    cameraReference = avatarRef->cameraReference;
    wheelAndCameraContainer = avatarRef->wheelAndCamera;
    cameraLastPos = avatarRef->cameraLastPosition;
    // The rig becomes a child of the car body and keeps its world pose, so it does not jump when
    // the parent changes.
    if (eng::GameObject* rig = wheelAndCameraContainer.get(); rig && carParent)
        rig->transform().SetParent(&carParent->transform(), true);
    // Needs cameraReference and cameraLastPos, so it must follow the lines that copy them from the
    // avatar.
    SetCameraPosition();
    Invoke("GoSplineInitialPosition", kToPathStartDelay);
    // The closed door's angles must be taken before CarDoorOpen turns it; CloseDriverDoor and
    // LateSkipAll both return the door to them.
    if (eng::GameObject* door = driverDoor.get()) initialDoorRotation = door->transform().localEulerAngles();
    // Replaces whatever followSpeed held before; AttachFollower later hands this value to the
    // follower.
    followSpeed = kRideSpeed;
    if (UIManager* ui = Ui()) ui->EnableSkipButton();
    if (eng::GameObject* body = carParent.get()) initialRotation = body->transform().localEulerAngles();
}

void Car::SetCameraPosition() {
    eng::GameObject* cam = cameraReference.get();
    // revealView wins when it is set; the avatar's last camera position is the fallback.
    eng::GameObject* pose = revealView ? revealView.get() : cameraLastPos.get();
    if (!cam || !pose) return;
    // The tweens below use local values, which mean the same place only under the same parent, so
    // the camera first moves under revealView's parent, keeping its world pose.
    if (revealView) cam->transform().SetParent(pose->transform().parent(), true);
    eng::Tween::LocalMove(cam->transform(), pose->transform().localPosition(), kCameraPoseTime);
    eng::Tween::LocalRotate(cam->transform(), pose->transform().localEulerAngles(), kCameraPoseTime);
}

void Car::GoSplineInitialPosition() {
    if (skipped_) return;
    eng::GameObject* rig = wheelAndCameraContainer.get();
    eng::PathCreator* path = splineComputer.get();
    // The ride cannot go on without both, so it ends here with an error and no later step is
    // scheduled.
    if (!rig || !path) {
        eng::log::Error("Car '" + carName + "': the ride needs the rig and a path");
        return;
    }
    eng::Ref<Car> self(this);
    // Passed to just one of the two tweens, both of which last 2 s: the turn when there is a start
    // point, the move otherwise. On both, it would run the next step twice.
    auto next = [self] {
        if (Car* c = self.get()) c->AddFollowerAndStart();
    };
    auto move = eng::Tween::Move(rig->transform(), path->GetControlPointWorld(0), kToPathStartTime)
                    .SetEase(eng::Ease::InSine);
    if (eng::GameObject* start = initialSplinePoint.get())
        eng::Tween::Rotate(rig->transform(), start->transform().eulerAngles(), kToPathStartTime)
            .SetEase(eng::Ease::InSine)
            .OnComplete(next);
    else
        move.OnComplete(next);
}

void Car::AddFollowerAndStart() {
    if (skipped_) return;
    AttachFollower();
}

void Car::AttachFollower() {
    eng::GameObject* rig = wheelAndCameraContainer.get();
    // A rig that already has a follower is left alone, so a repeated call neither adds a second
    // one nor restarts the first.
    if (!rig || rig->GetComponent<eng::PathFollower>()) return;
    eng::PathFollower* f = rig->AddComponent<eng::PathFollower>();
    follower = f;
    f->SetPath(splineComputer.get());
    f->SetFollow(true);
    f->SetSpeed(followSpeed);
    // The triggers are how the path calls back into the ride; CheckRules demands one that calls
    // LockWheelIn.
    f->useTriggers = true;
    f->triggers = pathTriggers;
}

void Car::StopFollower() {
    eng::PathFollower* f = follower.get();
    // Falls back to the rig's own component when the stored reference is empty. With neither,
    // there is nothing to stop.
    if (!f)
        if (eng::GameObject* rig = wheelAndCameraContainer.get()) f = rig->GetComponent<eng::PathFollower>();
    if (!f) return;
    f->SetSpeed(0);
    f->SetEnabled(false);
}

void Car::CarDoorOpen() {
    if (skipped_) return;
    // Door and seat move side by side over the same second; a missing one does not hold back the
    // other.
    if (eng::GameObject* door = driverDoor.get())
        eng::Tween::LocalRotate(door->transform(), targetDoorRotation, kDoorOpenTime);
    if (eng::GameObject* seat = driverSeat.get())
        eng::Tween::LocalMove(seat->transform(), seatLastPosition, kDoorOpenTime);
}

void Car::LockWheelIn() {
    if (skipped_) return;
    // The follower must stop first, or it would go on moving the rig against the two tweens below.
    StopFollower();
    eng::GameObject* rig = wheelAndCameraContainer.get();
    eng::GameObject* target = wheelTargetTransform.get();
    // With no rig or target the move is left out, but the door still closes, so the ride reaches
    // its black-out all the same.
    if (!rig || !target) {
        CloseDriverDoor();
        return;
    }
    eng::Ref<Car> self(this);
    eng::Tween::Rotate(rig->transform(), target->transform().eulerAngles(), kLockInTime).SetEase(eng::Ease::InSine);
    // The move alone carries the completion; the turn lasts equally long, so the door starts to
    // close with both done.
    eng::Tween::Move(rig->transform(), target->transform().position(), kLockInTime)
        .SetEase(eng::Ease::InSine)
        .OnComplete([self] {
            if (Car* c = self.get()) c->CloseDriverDoor();
        });
}

void Car::CloseDriverDoor() {
    if (skipped_) return;
    if (UIManager* ui = Ui()) ui->DisableSkipButton();
    eng::GameObject* door = driverDoor.get();
    // A car without a door goes straight to the black-out instead of waiting for a tween that
    // would never run.
    if (!door) {
        InsideTheCar();
        return;
    }
    eng::Ref<Car> self(this);
    eng::Tween::LocalRotate(door->transform(), initialDoorRotation, kDoorCloseTime)
        .SetEase(eng::Ease::InSine)
        .OnComplete([self] {
            if (Car* c = self.get()) c->InsideTheCar();
        });
}

void Car::InsideTheCar() {
    // Both flags matter: a skipped ride has its own black-out, and a second call must not start
    // another.
    if (skipped_ || blackOutStarted_) return;
    blackOutStarted_ = true;
    if (UIManager* ui = Ui()) ui->StartBlackOut();
}

// ---- the skip ---------------------------------------------------------------

void Car::SkipAnimation() {
    // Once the black-out has begun the ride is over; a second skip, or one
    // that comes after the door has closed, would open the level end again.
    if (skipped_ || blackOutStarted_) return;
    // Set before any tween is completed, because LateSkipAll fires their completion steps and
    // those look at this flag to do nothing.
    skipped_ = true;
    blackOutStarted_ = true;
    // A skip in the first second comes before the rig has moved, so the waiting call is dropped.
    CancelInvoke("GoSplineInitialPosition");
    // Holds the tweens where they are for the 0.4 s until LateSkipAll completes them. This reaches
    // beyond the car's own tweens.
    eng::Tween::PauseAll();
    StopFollower();
    if (UIManager* ui = Ui()) ui->LateActivateBlackOut();
    Invoke("LateSkipAll", kSkipAllDelay);
    if (eng::GameObject* seat = driverSeat.get()) seat->transform().SetLocalPosition(seatLastPosition);
}

void Car::LateSkipAll() {
    // Completing runs the ride's completion steps; skipped, they do nothing.
    eng::Tween::CompleteAll();
    // A skip may come before the ride had a follower. Attaching and then stopping leaves the rig
    // with a disabled one, as after a ride that ran to its lock-in.
    AttachFollower();
    StopFollower();
    eng::GameObject* rig = wheelAndCameraContainer.get();
    // Has to follow CompleteAll, since a completed tween leaves its own end pose, such as the
    // path's first point, and these lines then put the rig at the wheel's place.
    if (eng::GameObject* target = wheelTargetTransform.get(); rig && target) {
        rig->transform().SetPosition(target->transform().position());
        rig->transform().SetEulerAngles(target->transform().eulerAngles());
    }
    // Completing an opening door leaves it open, so it is closed here by hand.
    if (eng::GameObject* door = driverDoor.get()) door->transform().SetLocalEulerAngles(initialDoorRotation);
}

// ---- paint ------------------------------------------------------------------

void Car::PaintCar(int paintIndex) {
    if (paintIndex == kUnpainted) return;
    GameManager* hub = GameManager::instance.get();
    ShowroomController* showroom = hub ? hub->showroomController.get() : nullptr;
    if (!showroom || paintIndex < 0) return;
    const auto colors = static_cast<int>(showroom->colorList.size());
    // White stays in force for a coating, so a plain colour painted earlier no longer tints the
    // material.
    eng::Color color{1, 1, 1, 1};
    const std::string* texture = nullptr;
    // Low indices pick a plain colour; higher ones count on into coatingList after the colours.
    // With kPlainColorCount and the list of colours both at 10, index 12 is coating 2. An index
    // outside its list returns before any renderer is touched.
    if (paintIndex < kPlainColorCount) {
        if (paintIndex >= colors) return;
        color = showroom->colorList[static_cast<size_t>(paintIndex)];
    } else {
        const int coating = paintIndex - colors;
        if (coating < 0 || coating >= static_cast<int>(showroom->coatingList.size())) return;
        texture = &showroom->coatingList[static_cast<size_t>(coating)];
    }
    for (auto& r : paintables) {
        eng::Renderer* renderer = r.get();
        if (!renderer) continue;
        eng::Material* m = renderer->material();
        m->SetColor(color);
        if (texture) m->SetMainTexture(*texture);
    }
}

// ---- the lights -------------------------------------------------------------

void Car::SetHalosAndLights(bool on) {
    for (auto* list : {&blinkerSemiSpheres, &blinkerPointLights})
        for (auto& o : *list)
            if (eng::GameObject* g = o.get()) g->SetActive(on);
}

// Nothing turns here: it only raises the flag that Update watches, and the lamps keep their
// present state until the first flash.
void Car::StartRotate() { blinkEnabled = true; }

void Car::StartBlinks() {
    blinkEnabled = true;
    // Begins from dark, so the first flash is seen as a change.
    SetHalosAndLights(false);
}

void Car::StopBlinks() {
    blinkEnabled = false;
    blinking = false;
    SetHalosAndLights(false);
}

void Car::EnableBlinkLights() {
    for (auto& r : blinkerFarRenderers)
        if (eng::Renderer* renderer = r.get()) renderer->material()->SetColor(blinkerLitColor);
    SetHalosAndLights(true);
    // Each flash books its own end, 0.5 s later.
    Invoke("DisableBlinkLights", kBlinkLitTime);
}

void Car::DisableBlinkLights() {
    for (auto& r : blinkerFarRenderers)
        if (eng::Renderer* renderer = r.get()) renderer->material()->SetColor(blinkerDefaultColor);
    SetHalosAndLights(false);
}

// ---- driving off ------------------------------------------------------------

void Car::RotateToInitial() {
    // The podium's spin must end first, or it would keep turning the same body against the tween
    // below.
    eng::Tween::Kill(kPodiumRotateId);
    eng::GameObject* body = carParent.get();
    if (!body) return;
    eng::Ref<Car> self(this);
    // The angles were captured locally and are reached as world angles.
    eng::Tween::Rotate(body->transform(), initialRotation, kTurnBackTime).OnComplete([self] {
        if (Car* c = self.get()) c->LeavePodium();
    });
}

void Car::LeavePodium() {
    if (eng::ParticleSystem* smoke = wheelSmoke.get()) smoke->Play();
    GameManager* hub = GameManager::instance.get();
    PlayerController* player = hub ? hub->playerControllerReference.get() : nullptr;
    LevelEndController* end = player ? player->levelEndController.get() : nullptr;
    // Any missing link in this chain leaves the target null: smoke and tyres still start, but the
    // body stays where it is.
    eng::GameObject* target = end ? end->carTargetTransform.get() : nullptr;
    if (eng::GameObject* body = carParent.get(); body && target)
        eng::Tween::Move(body->transform(), target->transform().position(), kDriveOffTime);
    RotateTyres();
}

void Car::RotateTyres() {
    SpinTyre(tyre1.get(), kTyreLoopTime, nullptr);
    SpinTyre(tyre2.get(), kTyreLoopTime, nullptr);
}

void Car::RotateTyresRace() {
    // Each tyre has its own id, so StopRotateTyres can end both race spins without touching other
    // tweens.
    SpinTyre(tyre1.get(), kRaceTyreLoopTime, kTyreRaceId1);
    SpinTyre(tyre2.get(), kRaceTyreLoopTime, kTyreRaceId2);
}

void Car::StopRotateTyres() {
    eng::Tween::Kill(kTyreRaceId1);
    eng::Tween::Kill(kTyreRaceId2);
}

// ---- editor -----------------------------------------------------------------

void Car::VisitFields(eng::FieldVisitor& v) {
    // The visited fields include ones that InitializeCar overwrites at run time, among them
    // followSpeed, initialDoorRotation and the rig references.
    eng::Field(v, "carName", carName);
    eng::Field(v, "percentage", percentage);
    eng::Field(v, "carParent", carParent);
    eng::Field(v, "driverDoor", driverDoor);
    eng::Field(v, "driverSeat", driverSeat);
    eng::Field(v, "doorRotateAngle", doorRotateAngle);
    eng::Field(v, "seatLastPosition", seatLastPosition);
    eng::Field(v, "wheelTargetTransform", wheelTargetTransform);
    eng::Field(v, "lookAtTransform", lookAtTransform);
    eng::Field(v, "splineComputer", splineComputer);
    eng::Field(v, "initialSplinePoint", initialSplinePoint);
    eng::Field(v, "pathTriggers", pathTriggers);
    eng::Field(v, "followSpeed", followSpeed);
    eng::Field(v, "targetDoorRotation", targetDoorRotation);
    eng::Field(v, "initialDoorRotation", initialDoorRotation);
    eng::Field(v, "paintables", paintables);
    eng::Field(v, "tyre1", tyre1);
    eng::Field(v, "tyre2", tyre2);
    eng::Field(v, "wheelSmoke", wheelSmoke);
    eng::Field(v, "blinkerFarRenderers", blinkerFarRenderers);
    eng::Field(v, "blinkerSemiSpheres", blinkerSemiSpheres);
    eng::Field(v, "blinkerPointLights", blinkerPointLights);
    eng::Field(v, "blinkerDefaultColor", blinkerDefaultColor);
    eng::Field(v, "blinkerLitColor", blinkerLitColor);
    eng::Field(v, "wheelObjectReference", wheelObjectReference);
    eng::Field(v, "cameraReference", cameraReference);
    eng::Field(v, "wheelAndCameraContainer", wheelAndCameraContainer);
    eng::Field(v, "cameraLastPos", cameraLastPos);
    eng::Field(v, "revealView", revealView);
    eng::Field(v, "pointDiff1", pointDiff1);
    eng::Field(v, "pointDiff2", pointDiff2);
    eng::Field(v, "movementSpeed", movementSpeed);
    eng::Field(v, "initialRotation", initialRotation);
    eng::Field(v, "blinkEnabled", blinkEnabled);
    eng::Field(v, "blinking", blinking);
}

void Car::CheckRules(eng::RuleChecker& r) const {
    r.Require(!carName.empty(), "carName", "must name the model");
    r.Require(percentage >= 0 && percentage <= 100, "percentage", "must be a share in [0, 100]");
    r.Require(static_cast<bool>(carParent), "carParent", "must be set");
    r.Require(static_cast<bool>(wheelTargetTransform), "wheelTargetTransform", "must be set");
    r.Require(static_cast<bool>(splineComputer), "splineComputer", "must be set");
    // Without this trigger nothing on the path would stop the follower and lead on to the door and
    // the black-out, so one match anywhere in the list is required.
    bool locksIn = false;
    for (const eng::PathTrigger& t : pathTriggers) locksIn |= t.action.op == "LockWheelIn";
    r.Require(locksIn, "pathTriggers", "must call LockWheelIn");
}

// These names match the strings given to Invoke, InvokeRepeating and the path triggers, so a
// renamed method needs both places changed.
void Car::Declare(eng::ComponentType<Car>& t) {
    t.Op("SetCameraPosition", &Car::SetCameraPosition)
        .Op("GoSplineInitialPosition", &Car::GoSplineInitialPosition)
        .Op("AddFollowerAndStart", &Car::AddFollowerAndStart)
        .Op("CarDoorOpen", &Car::CarDoorOpen)
        .Op("LockWheelIn", &Car::LockWheelIn)
        .Op("CloseDriverDoor", &Car::CloseDriverDoor)
        .Op("InsideTheCar", &Car::InsideTheCar)
        .Op("SkipAnimation", &Car::SkipAnimation)
        .Op("LateSkipAll", &Car::LateSkipAll)
        .Op("StartRotate", &Car::StartRotate)
        .Op("StartBlinks", &Car::StartBlinks)
        .Op("StopBlinks", &Car::StopBlinks)
        .Op("EnableBlinkLights", &Car::EnableBlinkLights)
        .Op("DisableBlinkLights", &Car::DisableBlinkLights)
        .Op("RotateToInitial", &Car::RotateToInitial)
        .Op("LeavePodium", &Car::LeavePodium)
        .Op("RotateTyres", &Car::RotateTyres)
        .Op("RotateTyresRace", &Car::RotateTyresRace)
        .Op("StopRotateTyres", &Car::StopRotateTyres);
}
