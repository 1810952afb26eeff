#include "runner/camera_rotate_around.h"

#include <algorithm>

#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "runner/level.h"

void CameraRotateAround::InitCameraRotate() {
    canRotate = true;
    // The car on show: the one the level end of this camera's level revealed.
    if (Level* level = gameObject()->GetComponentInParent<Level>())
        if (auto* end = level->gameObject()->GetComponentInChildren<LevelEndController>(true))
            if (Car* car = end->enabledCar.get()) cameraTargetObject = car->gameObject();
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

float CameraRotateAround::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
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
