/*
 * Moves the opponent in two halves that share currentSpeed: a coroutine raises it through a
 * pointer, and Update turns it into distance each frame while moving is set. Starting, stopping
 * and resetting all cancel the held coroutine, so two never write the speed together.
 */
#include "bonus/enemy_drag_car.h"

#include "bonus/drag_acceleration.h"
#include "bonus/drag_race_controller.h"
#include "level_end/car.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/time.h"

void EnemyDragCar::Start() { currentSpeed = 0; }

void EnemyDragCar::Update() {
    if (!moving) return;
    transform().Translate(DriveDirection() * (currentSpeed * eng::time().deltaTime));
}

eng::Vector3 EnemyDragCar::DriveDirection() const {
    // The car's fixed turn is applied to forward first, then the carrier's own rotation; the order
    // matters once the carrier is tilted.
    return transform().rotation() * (eng::math::Euler(DragRaceController::kCarOnCarrierEuler) * eng::Vector3::forward());
}

void EnemyDragCar::StartMovingCar() {
    moving = true;
    finishedRace = false;
    StopAcceleration();
    acceleration_ = StartCoroutine(drag::Accelerate(&currentSpeed, maxSpeed, kReachTime));
}

// Movement ends because Update returns early; currentSpeed keeps its value, unlike in
// InitializeDragCarToDefaults.
void EnemyDragCar::StopMovingCar() {
    StopAcceleration();
    moving = false;
}

void EnemyDragCar::StopAcceleration() {
    if (acceleration_) StopCoroutine(acceleration_);
    // Zero means no routine is held, so a repeated stop does nothing.
    acceleration_ = 0;
}

void EnemyDragCar::InitializeDragCarToDefaults() {
    StopAcceleration();
    moving = false;
    finishedRace = false;
    currentSpeed = 0;
}

void EnemyDragCar::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "assignedCarReference", assignedCarReference);
    eng::Field(v, "maxSpeed", maxSpeed);
}

void EnemyDragCar::Declare(eng::ComponentType<EnemyDragCar>& t) {
    t.Op("StartMovingCar", &EnemyDragCar::StartMovingCar)
        .Op("StopMovingCar", &EnemyDragCar::StopMovingCar)
        .Op("InitializeDragCarToDefaults", &EnemyDragCar::InitializeDragCarToDefaults);
}
