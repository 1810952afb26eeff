#pragma once
// Cameras. The object's transform gives the pose: the camera looks along its
// forward (+z) with its up (+y) up. Screen points are pixels of the current
// screen (eng::Screen) with the origin at the bottom left, y up; their z is
// the distance from the camera along its forward.
//
// The main camera is the enabled camera with the highest depth among those
// tagged "MainCamera" on active objects; when there is none, the enabled
// camera with the highest depth on any active object. Equal depths go to the
// one made first.
#include <string>
#include <vector>
#include <utility>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

// A picture that a camera draws into instead of the screen; a RawImage whose
// texture has the same name shows it (the desktop draws it each frame,
// headless keeps the setting for tests).
struct RenderTexture {
    std::string name;
    int width = 0;
    int height = 0;
    int depthBits = 24;  // colour is always 8-bit RGBA
    bool valid() const { return !name.empty() && width > 0 && height > 0; }
};

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    static constexpr const char* kMainCameraTag = "MainCamera";
    // The main camera of the current world, or null. Cameras that draw into
    // a picture are never the main camera.
    static Camera* main();
    // Enabled cameras on active objects of the current world, lowest depth
    // first (the order they draw in).
    static std::vector<Camera*> allCameras();

    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // Vertical field of view in degrees, kept within [1, 179].
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    // Half the view's height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    CameraClear clearFlags() const;
    void SetClearFlags(CameraClear c);

    // Draw into a picture instead of the screen (an invalid one: the screen).
    const RenderTexture& targetTexture() const { return target_; }
    void SetTargetTexture(RenderTexture t) { target_ = std::move(t); }

    // The screen's size, or the picture's when it draws into one.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height

    // The pose and lens of this camera on the current screen.
    CameraPose pose() const;

    // A world point to (x, y) pixels and z = distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // A screen point (pixels, z = distance in front of the camera) to the world.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // The same with x and y in [0, 1] across the view.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // The ray from the near plane through a screen pixel (orthographic: along
    // the camera's forward).
    Ray ScreenPointToRay(Vector2 screen) const;

    void VisitFields(FieldVisitor& v) override;
    void CheckRules(RuleChecker& r) const override;

private:
    float depth_ = 0;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    Color background_{0.19f, 0.30f, 0.47f, 1};
    std::string clear_ = "skybox";
    RenderTexture target_;  // "skybox", "color", "depth" or "nothing"
};

}  // namespace eng
