/*
 * Finds the cameras of the current world and converts points between world, viewport and pixels.
 * Constructors and destructors maintain the live list that allCameras() filters and sorts, and
 * main() chooses from that result. Perspective conversions hand pose() to the engine maths;
 * orthographic ones are worked out here, with the viewport mapping as the common step. The setters
 * limit the lens values, but VisitFields exposes the fields directly, so CheckRules tests their
 * ranges separately.
 */
#include "platform/camera.h"

#include <algorithm>
#include <optional>

#include "platform/fields.h"
#include "platform/input.h"
#include "platform/media.h"
#include "platform/world.h"

namespace eng {

using Cameras = detail::LiveList<Camera>;

Camera::Camera() { Cameras::Add(this); }
Camera::~Camera() { Cameras::Remove(this); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    World* w = World::current();
    if (!w) return out;
    // The gameObject() test comes first so that world() is asked only of a camera that sits on an
    // object.
    for (Camera* c : Cameras::all())
        if (c->gameObject() && &c->world() == w && c->isActiveAndEnabled() && !c->destroyPending()) out.push_back(c);
    // The sort must be stable: equal depths keep their list order, which main() relies on to
    // settle ties.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
    return out;
}

Camera* Camera::main() {
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    // allCameras() runs from low to high depth, ties in creation order; only
    // a strictly higher depth replaces, so the first made wins a tie.
    for (Camera* c : allCameras()) {
        if (c->target_.valid()) continue;
        if (!any || c->depth_ > any->depth_) any = c;
        if (c->gameObject()->CompareTag(kMainCameraTag) && (!tagged || c->depth_ > tagged->depth_)) tagged = c;
    }
    // A tag outranks depth: a tagged camera at depth 0 is chosen over an untagged one at depth 5.
    return tagged ? tagged : any;
}

void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f); }

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // Near is settled first because far is measured from it: (0, 0) gives near 0.0001 and far
    // 0.0011.
    near_ = std::max(nearPlane, 1e-4f);
    far_ = std::max(farPlane, near_ + 1e-3f);
}

namespace {
// An empty result keeps unknown text apart from a real mode: clearFlags() falls back to Skybox,
// while CheckRules reports the text.
std::optional<CameraClear> ParseClear(std::string_view s) {
    if (s == "skybox") return CameraClear::Skybox;
    if (s == "color") return CameraClear::SolidColor;
    if (s == "depth") return CameraClear::Depth;
    if (s == "nothing") return CameraClear::Nothing;
    return std::nullopt;
}
}  // namespace

CameraClear Camera::clearFlags() const { return ParseClear(clear_).value_or(CameraClear::Skybox); }

void Camera::SetClearFlags(CameraClear c) {
    clear_ = c == CameraClear::SolidColor ? "color" : c == CameraClear::Depth ? "depth" : c == CameraClear::Nothing ? "nothing" : "skybox";
}

// A screen size of 0 counts as 1 pixel, so aspect() and the pixel conversions do not divide by
// zero. A valid target already has a positive size.
int Camera::pixelWidth() const { return target_.valid() ? target_.width : std::max(1, Screen::info(world()).width); }
int Camera::pixelHeight() const {
    return target_.valid() ? target_.height : std::max(1, Screen::info(world()).height);
}
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

CameraPose Camera::pose() const {
    const Transform& t = transform();
    CameraPose p;
    p.position = t.position();
    p.rotation = t.rotation();
    p.fieldOfView = fieldOfView_;
    p.nearClip = near_;
    p.farClip = far_;
    p.screenWidth = static_cast<float>(pixelWidth());
    p.screenHeight = static_cast<float>(pixelHeight());
    return p;
}

// Perspective views go through the engine maths; an orthographic view maps
// the viewport straight onto a box orthographicSize high (half) around the
// camera's axis.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    if (!orthographic_) return math::WorldToViewportPoint(pose(), world);
    const Transform& t = transform();
    const Vector3 local = t.rotation().Inverse() * (world - t.position());
    // The lower bound keeps the divisions below finite when the size is 0 or negative.
    const float h = std::max(orthographicSize_, 1e-6f);
    // With size 5 and aspect 2 the view is 20 wide and 10 high, so local (5, 2.5) maps to (0.75,
    // 0.75). The depth z passes through unscaled.
    return {0.5f + 0.5f * local.x / (h * aspect()), 0.5f + 0.5f * local.y / h, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    if (!orthographic_) return math::ViewportToWorldPoint(pose(), viewport);
    const Transform& t = transform();
    // Reverses that mapping by taking 0 to 1 onto -1 to 1: viewport (0.75, 0.75) at size 5 and
    // aspect 2 gives local (5, 2.5).
    const Vector3 local{(viewport.x * 2 - 1) * orthographicSize_ * aspect(), (viewport.y * 2 - 1) * orthographicSize_,
                        viewport.z};
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    if (!orthographic_) return math::WorldToScreenPoint(pose(), world);
    const Vector3 v = WorldToViewportPoint(world);
    // Viewport x 0.75 on a view 800 pixels wide is pixel 600; z remains a distance.
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    if (!orthographic_) return math::ScreenToWorldPoint(pose(), screen);
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    if (!orthographic_) return math::ScreenPointToRay(pose(), screen);
    // Orthographic rays are parallel: the pixel moves the origin across the near plane, and the
    // direction stays the same.
    return {ScreenToWorldPoint({screen.x, screen.y, near_}), transform().forward()};
}

// The target picture is not among these fields, so it is set through SetTargetTexture.
void Camera::VisitFields(FieldVisitor& v) {
    eng::Field(v, "depth", depth_);
    eng::Field(v, "fieldOfView", fieldOfView_);
    eng::Field(v, "nearClipPlane", near_);
    eng::Field(v, "farClipPlane", far_);
    eng::Field(v, "orthographic", orthographic_);
    eng::Field(v, "orthographicSize", orthographicSize_);
    eng::Field(v, "backgroundColor", background_);
    // Visited as text, so an unknown mode is kept and CheckRules can quote it.
    eng::Field(v, "clearFlags", clear_);
}

void Camera::CheckRules(RuleChecker& r) const {
    r.Require(fieldOfView_ >= 1 && fieldOfView_ <= 179, "fieldOfView", "must lie between 1 and 179 degrees");
    r.Require(near_ > 0, "nearClipPlane", "must be above 0");
    r.Require(far_ > near_, "farClipPlane", "must lie beyond the near clip plane");
    // Tested for perspective cameras too, since SetOrthographic can switch the view at any time
    // without checking the size.
    r.Require(orthographicSize_ > 0, "orthographicSize", "must be above 0");
    r.Require(ParseClear(clear_).has_value(), "clearFlags",
              "unknown clear mode \"" + clear_ + "\" (skybox, color, depth or nothing)");
}

}  // namespace eng
