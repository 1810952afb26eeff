#pragma once
// A floating on-screen joystick fed by the touch events: its base sits where
// the finger went down and is dragged along when the finger moves further
// than the radius, so the knob never leaves the finger.
#include "platform/fields.h"
#include "platform/vec.h"
#include "runner/touch_input.h"

struct VirtualJoystick {
    float joystickRadius = 50;                  // pixels
    eng::Vector2 _additionalForcedMovement;     // how far the base has been dragged
    eng::Vector2 _joystickBasePosition;         // pixels
    eng::Vector2 _joystickPosition;             // knob offset from the base, at most the radius long

    // The knob offset over the radius: each component in -1 ... 1; (0, 0)
    // for a radius of 0 or less.
    eng::Vector2 Value() const;

    void OnTouchBegan(const TouchInput& touch);
    // Places the knob and raises InputHandler::OnJoystickValueChanged.
    void OnTouchMoved(const TouchInput& touch);

    void Visit(eng::FieldVisitor& v) { eng::Field(v, "joystickRadius", joystickRadius); }

private:
    void PlaceKnob(const TouchInput& touch);
};
