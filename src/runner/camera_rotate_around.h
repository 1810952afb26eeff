#pragma once
// The level-end orbit camera: the player drags to turn it around the revealed
// car. The drag feeds a velocity that keeps turning the camera after the finger
// lifts and decays at a rate set by SmoothSpeed; the pitch stays inside
// [yMinLimit, yMaxLimit], the yaw is free.
#include "platform/fields.h"
#include "platform/object.h"

class CameraRotateAround : public eng::Component {
public:
    eng::Ref<eng::GameObject> cameraTargetObject;  // the car it turns around
    float rotateSpeed = 1;
    float editorRotateSpeed = 1;
    bool canRotate = false;
    float distance = 10;
    float SmoothSpeed = 2;
    float rotationYAxis = 0;  // degrees
    float rotationXAxis = 0;  // degrees
    float velocityX = 0;
    float velocityY = 0;
    float yMinLimit = -90;  // degrees
    float yMaxLimit = 90;   // degrees

    // Starts the orbit around the car the level end revealed, from the
    // camera's current rotation, with the level end's settings.
    void InitCameraRotate();
    // The angle brought into [-360, 360] once, then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    // The orbit runs after every other update of the frame.
    void LateUpdate() override;
    void VisitFields(eng::FieldVisitor& v) override;
};
