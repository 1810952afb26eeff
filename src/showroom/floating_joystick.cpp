/*
 * Turns the pointer and the direction keys into one push vector per frame. Update first settles
 * whether a finger holds the stick, then places the knob and derives the value, and lets the keys
 * overwrite it last.
 */
#include "showroom/floating_joystick.h"

#include <cmath>

#include "platform/input.h"
#include "platform/ui.h"

namespace {

// Opposite keys cancel to 0, and holding both keys of one direction still counts as 1.
float Axis(eng::Key plus, eng::Key plusAlt, eng::Key minus, eng::Key minusAlt) {
    const bool p = eng::Input::GetKey(plus) || eng::Input::GetKey(plusAlt);
    const bool m = eng::Input::GetKey(minus) || eng::Input::GetKey(minusAlt);
    return static_cast<float>(p) - static_cast<float>(m);
}

}  // namespace

void FloatingJoystick::OnEnable() {
    value_ = {};
    fingerHeld_ = false;
    ShowBase(false);
}

// The last push is cleared here because it would otherwise stay readable while the component is
// off.
void FloatingJoystick::OnDisable() {
    value_ = {};
    fingerHeld_ = keysHeld_ = false;
}

void FloatingJoystick::ShowBase(bool show) {
    if (eng::RectTransform* b = background.get()) b->gameObject()->SetActive(show);
}

void FloatingJoystick::Update() {
    eng::RectTransform* base = background.get();
    eng::Canvas* canvas = base ? base->canvas() : nullptr;
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const eng::Vector2 pointer = eng::Input::mousePosition();
    // A finger that lands on a button presses the button, not the stick.
    if (eng::Input::GetMouseButtonDown(0) && !eng::UI::ButtonAt(pointer)) {
        fingerHeld_ = true;
        base_ = pointer;
        ShowBase(true);
        if (base) base->SetAnchoredPosition(base_ / scale);
    }
    if (!eng::Input::GetMouseButton(0) && fingerHeld_) {
        fingerHeld_ = false;
        ShowBase(false);
    }
    eng::Vector2 knob;  // canvas units from the base
    if (fingerHeld_) {
        // Pixels become canvas units, so the reach is the same on each screen: at scale 2, a drag
        // of 400 pixels is 200 units, cut to 130 by the default range, a push of 1.
        knob = (pointer - base_) / scale;
        const float length = knob.Magnitude();
        if (length > handleRange && length > 0) knob = knob * (handleRange / length);
    }
    if (eng::RectTransform* h = handle.get()) h->SetAnchoredPosition(knob);
    value_ = handleRange > 0 ? knob / handleRange : eng::Vector2{};

    const eng::Vector2 keys{Axis(eng::Key::D, eng::Key::RightArrow, eng::Key::A, eng::Key::LeftArrow),
                            Axis(eng::Key::W, eng::Key::UpArrow, eng::Key::S, eng::Key::DownArrow)};
    keysHeld_ = !(keys == eng::Vector2{});
    // Scaled to length 1: D with W gives about (0.71, 0.71).
    if (keysHeld_) value_ = keys / keys.Magnitude();
}

void FloatingJoystick::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "background", background);
    eng::Field(v, "handle", handle);
    eng::Field(v, "handleRange", handleRange);
}
