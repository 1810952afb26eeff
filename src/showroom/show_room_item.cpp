/*
 * Keeps one slot's state: its gate, whether it is taken, and the turntable's rest pose and spin.
 * Awake records the pose first, because both ways back to rest depend on it. A car arrives through
 * PlaceCarInitial; RotatePodium then starts the spin and the blinking, and RotatePodiumToInitial
 * or RotateToDefault ends both.
 */
#include "showroom/show_room_item.h"

#include "platform/registry.h"
#include "showroom/showroom_car_entity.h"
#include "showroom/showroom_controller.h"
#include "showroom/unlock_car_rv.h"
#include "showroom/unlockable_item.h"

void ShowRoomItem::SetIsEmpty(bool empty) {
    isEmpty_ = empty;
    if (eng::GameObject* gear = gearIconHolder.get()) gear->SetActive(!empty);
}

void ShowRoomItem::Awake() { InitializePodiumStatus(); }

// Call this only while the turntable is at rest: during a spin it would store the turned pose as
// the one to return to.
void ShowRoomItem::InitializePodiumStatus() {
    if (unlockCarRV) isSpecialCarArea = true;
    if (eng::GameObject* piston = pistonObject.get()) pistonDefaultPosition = piston->transform().position();
    if (eng::GameObject* turntable = carPositionObject.get()) {
        // The world rotation serves the immediate reset in RotateToDefault, the local angles serve
        // the tween in RotatePodiumToInitial.
        podiumDefaultRotation = turntable->transform().rotation();
        carDefaultRotation = turntable->transform().localEulerAngles();
    }
    RefreshEnabled();
}

void ShowRoomItem::RefreshEnabled() {
    // With an unlockable item set, unlockLevel has no say.
    if (UnlockableItem* item = unlockableItemReference.get()) isEnabled = item->GetUnlockedStatus();
    else isEnabled = ShowroomController::LoopingCounter() >= unlockLevel;
}

void ShowRoomItem::PlaceCarInitial(eng::GameObject* carObject, int indexInData) {
    // A null car leaves the slot as it was, its index and empty flag included.
    if (!carObject) return;
    indexInSaveData = indexInData;
    if (eng::GameObject* turntable = carPositionObject.get()) {
        // As a child of the turntable the car turns with it.
        carObject->transform().SetParent(&turntable->transform(), true);
        carObject->transform().SetPosition(turntable->transform().position());
        carObject->transform().SetRotation(turntable->transform().rotation());
    }
    SetIsEmpty(false);
    assignedCar = carObject->GetComponent<ShowroomCarEntity>();
}

void ShowRoomItem::ShowNewCar(eng::GameObject* /*carObject*/) {}

// ---- the turntable -----------------------------------------------------------------------------

void ShowRoomItem::GenerateSequence() {
    // The old sequence loops without end, so it is killed first; otherwise two would drive the
    // same turntable.
    rotationSequence.Kill();
    eng::GameObject* turntable = carPositionObject.get();
    if (!turntable) return;
    // A relative full turn in 16 seconds at linear ease is a steady 22.5 degrees a second, with no
    // slowing where one loop meets the next.
    eng::TweenHandle spin =
        eng::Tween::LocalRotate(turntable->transform(), {0, 360, 0}, kSpinSeconds, eng::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(eng::Ease::Linear);
    // Built paused; RotatePodium sets it going with Restart.
    rotationSequence = eng::Tween::Sequence(turntable)
                           .Append(spin)
                           .SetEase(eng::Ease::Linear)
                           .SetLoops(-1)
                           .SetAutoKill(false)
                           .Pause();
    sequenceGenerated = true;
}

void ShowRoomItem::RotatePodium() {
    // The flag is enough: the car's own Update sees it and starts the blink timer.
    if (ShowroomCarEntity* car = assignedCar.get()) car->blinkEnabled = true;
    GenerateSequence();
    rotationSequence.Restart();
}

void ShowRoomItem::RotatePodiumToInitial(std::function<void()> /*tw*/) {
    if (ShowroomCarEntity* car = assignedCar.get()) car->StopBlinks();
    // Paused before the turn back starts, so the spin does not work against that tween.
    rotationSequence.Pause();
    if (eng::GameObject* turntable = carPositionObject.get())
        eng::Tween::LocalRotate(turntable->transform(), carDefaultRotation, kBackToInitialSeconds);
}

void ShowRoomItem::RotateToDefault() {
    rotationSequence.Pause();
    if (eng::GameObject* turntable = carPositionObject.get()) turntable->transform().SetRotation(podiumDefaultRotation);
    if (ShowroomCarEntity* car = assignedCar.get()) car->StopBlinks();
}

void ShowRoomItem::InvokeTweenAction() {
    // Calling an empty std::function throws, hence the test.
    if (afterTweenAction) afterTweenAction();
}

void ShowRoomItem::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "cameraTargetPosition", cameraTargetPosition);
    eng::Field(v, "rimCameraTargetPosition", rimCameraTargetPosition);
    eng::Field(v, "pistonObject", pistonObject);
    eng::Field(v, "carPositionObject", carPositionObject);
    eng::Field(v, "isEnabled", isEnabled);
    eng::Field(v, "unlockLevel", unlockLevel);
    eng::Field(v, "unlockableItemReference", unlockableItemReference);
    eng::Field(v, "gearIconHolder", gearIconHolder);
    eng::Field(v, "pistonMinYPosition", pistonMinYPosition);
    eng::Field(v, "blastConfettiParticle", blastConfettiParticle);
    eng::Field(v, "unlockCarRV", unlockCarRV);
}

void ShowRoomItem::Declare(eng::ComponentType<ShowRoomItem>& t) {
    t.Op("RotatePodium", &ShowRoomItem::RotatePodium)
        .Op("RotateToDefault", &ShowRoomItem::RotateToDefault)
        .Op("GenerateSequence", &ShowRoomItem::GenerateSequence)
        .Op("InvokeTweenAction", &ShowRoomItem::InvokeTweenAction);
}
