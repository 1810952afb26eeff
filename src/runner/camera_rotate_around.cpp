/*
 * Turns drag input into an orbit with momentum. InitCameraRotate picks the target, seeds both
 * angles and sets canRotate, without which LateUpdate returns at once. Each later frame adds the
 * drag to the velocities and the velocities to the angles, builds rotation and position from those
 * angles, and damps the velocities last.
 */
#include "runner/camera_rotate_around.h"

#include <algorithm>

#include "core/game_manager.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/time.h"
#include "runner/level.h"
#include "ui/ui_manager.h"

namespace {

// The free-look hint goes away while the player drags the orbit.
void HideFreelookHint() {
    GameManager* hub = GameManager::instance.get();
    if (UIManager* ui = hub ? hub->uiManager.get() : nullptr) ui->CallOperation("HideFreelookCanvas");
}

}  // namespace

void CameraRotateAround::InitCameraRotate() {
    canRotate = true;
    // The car on show: the one the level end of this camera's level revealed.
    if (Level* level = gameObject()->GetComponentInParent<Level>())
        if (auto* end = level->gameObject()->GetComponentInChildren<LevelEndController>(true))
            if (Car* car = end->enabledCar.get()) cameraTargetObject = car->gameObject();
    // Both angles start from the present rotation, so the yaw does not jump on the first frame; a
    // pitch outside the limits is clamped there.
    eng::Vector3 euler = transform().eulerAngles();
    rotationYAxis = euler.y;
    rotationXAxis = euler.x;
    rotateSpeed = 1.5f;
    editorRotateSpeed = 50;
    distance = 40;
    SmoothSpeed = 5;
    yMinLimit = 10;
    yMaxLimit = 45;
}

// With limits 10 and 45, 370 wraps to 10 and stays, while 800 wraps only to 440 and so ends at 45.
float CameraRotateAround::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void CameraRotateAround::LateUpdate() {
    if (!canRotate) return;
    const float dt = eng::time().deltaTime;
    if (eng::Input::GetMouseButton(0)) {
        HideFreelookHint();
        eng::Vector2 drag = eng::Input::GetTouch(0).deltaPosition;
        velocityX += dt * rotateSpeed * drag.x;
        velocityY += dt * rotateSpeed * drag.y;
    }
    rotationYAxis += velocityX;
    // A positive drag.y lowers the pitch: from 20 with velocityY 12 the result 8 is held at 10.
    rotationXAxis = ClampAngle(rotationXAxis - velocityY, yMinLimit, yMaxLimit);
    eng::Quaternion rotation = eng::math::Euler(rotationXAxis, rotationYAxis, 0);
    transform().SetRotation(rotation);
    // Without a car to turn around the camera only turns in place.
    if (eng::GameObject* target = cameraTargetObject.get())
        transform().SetPosition(target->transform().position() + rotation * eng::Vector3{0, 0, -distance});
    // With SmoothSpeed 5, a 0.02 s frame takes a tenth off each velocity. Past 0.2 s the clamp
    // holds the factor at 1, so a slow frame stops the turn instead of reversing it.
    const float decay = eng::math::Clamp01(dt * SmoothSpeed);
    velocityX += (0 - velocityX) * decay;
    velocityY += (0 - velocityY) * decay;
}

void CameraRotateAround::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "cameraTargetObject", cameraTargetObject);
    eng::Field(v, "rotateSpeed", rotateSpeed);
    eng::Field(v, "editorRotateSpeed", editorRotateSpeed);
    eng::Field(v, "canRotate", canRotate);
    eng::Field(v, "distance", distance);
    eng::Field(v, "SmoothSpeed", SmoothSpeed);
    eng::Field(v, "rotationYAxis", rotationYAxis);
    eng::Field(v, "rotationXAxis", rotationXAxis);
    eng::Field(v, "velocityX", velocityX);
    eng::Field(v, "velocityY", velocityY);
    eng::Field(v, "yMinLimit", yMinLimit);
    eng::Field(v, "yMaxLimit", yMaxLimit);
}
