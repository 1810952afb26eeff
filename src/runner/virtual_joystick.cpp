/*
 * Turns a touch into a base position and a knob offset. Both touch handlers go through PlaceKnob,
 * which rebuilds the base from the touch's first position plus the drag gathered so far.
 */
#include "runner/virtual_joystick.h"

#include "runner/input_handler.h"

eng::Vector2 VirtualJoystick::Value() const {
    return joystickRadius > 0 ? _joystickPosition / joystickRadius : eng::Vector2{};
}

void VirtualJoystick::OnTouchBegan(const TouchInput& touch) {
    _additionalForcedMovement = {};
    PlaceKnob(touch);
}

void VirtualJoystick::OnTouchMoved(const TouchInput& touch) {
    PlaceKnob(touch);
    Utilities::InputHandler::OnJoystickValueChanged.Raise(Value());
}

void VirtualJoystick::PlaceKnob(const TouchInput& touch) {
    const float radius = joystickRadius > 0 ? joystickRadius : 0.0f;
    eng::Vector2 base = _additionalForcedMovement + touch.FirstScreenPosition;
    eng::Vector2 offset = touch.ScreenPosition - base;
    const float d = offset.Magnitude();
    // With a radius of 50 and the finger 80 pixels right of the base, the offset becomes 50 and
    // the base moves 30 right.
    if (d > radius) {
        // With a radius of 0 even a minute offset gets here, so the division is skipped for
        // lengths near zero.
        const eng::Vector2 direction = d <= 0.00001f ? eng::Vector2{} : offset / d;
        const eng::Vector2 clamped = direction * radius;
        // The base follows the finger by whatever lies beyond the radius.
        _additionalForcedMovement += offset - clamped;
        base += offset - clamped;
        offset = clamped;
    }
    _joystickBasePosition = base;
    _joystickPosition = offset;
}
