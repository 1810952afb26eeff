#pragma once
// The showroom's floating joystick: its base appears where the finger lands
// (unless the finger lands on a button), and the knob follows the finger up
// to `handleRange` canvas units away. Horizontal and Vertical are the knob's
// offset over that range, each in -1 ... 1. On the desktop the arrow keys
// and W A S D drive it as well (a full push in their direction, which wins
// over the finger while held).
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/vec.h"

namespace eng {
class RectTransform;
}  // namespace eng

class FloatingJoystick : public eng::Component {
public:
    eng::Ref<eng::RectTransform> background;  // the base ring
    eng::Ref<eng::RectTransform> handle;      // the knob, a child of the base
    float handleRange = 130;                  // canvas units from the base to a full push

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    eng::Vector2 Direction() const { return value_; }
    // A finger steers it, or a direction key is held.
    bool Held() const { return fingerHeld_ || keysHeld_; }
    bool KeysHeld() const { return keysHeld_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void VisitFields(eng::FieldVisitor& v) override;

private:
    void ShowBase(bool show);
    eng::Vector2 value_;
    eng::Vector2 base_;  // screen pixels
    bool fingerHeld_ = false;
    bool keysHeld_ = false;
};
