/*
 * Reads finger 0 into the shared record _touch and raises the event that fits its phase. Update
 * lets one read through per world and frame, ReadTouch sets phase and positions, and Publish keeps
 * TouchTime and notifies the subscribers. Among those are this handler's own joystick and swipe
 * readers, connected in Awake and removed in OnDestroy.
 */
#include "runner/input_handler.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace Utilities {

void InputHandler::Declare(eng::ComponentType<InputHandler>& t) {
    // Before the game's own updates, so they see this frame's touch.
    t.Order(-50);
}

void InputHandler::VisitFields(eng::FieldVisitor& v) {
    eng::Field(v, "touchEventCamera", touchEventCamera);
    eng::Field(v, "virtualJoystick", virtualJoystick);
    eng::Field(v, "swipeControl", swipeControl);
}

void InputHandler::CheckRules(eng::RuleChecker& r) const {
    r.Require(virtualJoystick.joystickRadius > 0, "virtualJoystick.joystickRadius", "must be above 0");
    r.Require(swipeControl.thresholdType == SwipeThresholdType::Distance ||
                  swipeControl.thresholdType == SwipeThresholdType::Speed,
              "swipeControl.thresholdType", "must be 0 (distance) or 1 (speed)");
}

void InputHandler::Awake() {
    if (!touchEventCamera) touchEventCamera = eng::Camera::main();
    // The gesture readers live as long as this handler.
    OnTouchBegan.Subscribe(this, [this](const TouchInput& t) { virtualJoystick.OnTouchBegan(t); });
    OnTouchMoved.Subscribe(this, [this](const TouchInput& t) { virtualJoystick.OnTouchMoved(t); });
    OnTouchBegan.Subscribe(this, [this](const TouchInput& t) { swipeControl.OnTouchBegan(t); });
    OnTouchMoved.Subscribe(this, [this](const TouchInput& t) { swipeControl.OnTouchMoved(t); });
}

void InputHandler::OnDestroy() {
    // The lambdas hold a bare this, so they must go with the handler. Awake adds nothing to
    // OnTouchEnded, so that event needs no call here.
    OnTouchBegan.UnsubscribeAll(this);
    OnTouchMoved.UnsubscribeAll(this);
}

void InputHandler::Update() {
    const uint64_t frame = world().time().frameCount;
    // The world is compared as well, since a new world can reach the same frame number as the one
    // read last.
    if (&world() == readWorld_ && frame == readFrame_) return;
    readWorld_ = &world();
    readFrame_ = frame;
    ReadTouch();
    Publish();
}

eng::Vector2 InputHandler::ToWorld(eng::Vector2 screen) {
    // The camera may come later than the handler (a level brings its own) or
    // be destroyed with a level: look again whenever there is none.
    if (!touchEventCamera) touchEventCamera = eng::Camera::main();
    if (eng::Camera* camera = touchEventCamera.get()) {
        const eng::Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        return {w.x, w.y};
    }
    if (!warnedNoCamera_) {
        warnedNoCamera_ = true;
        eng::log::Warning("InputHandler: no camera for touch positions; world positions read as screen positions");
    }
    return screen;
}

void InputHandler::ReadTouch() {
    TouchInput& touch = _touch;
    const int count = eng::Input::touchCount();
    if (_currentTouchDisabled) {
        touch.Phase = TouchPhase::NotActive;
        // This read still reports NotActive, so a new touch is accepted from the next read on.
        if (count == 0) _currentTouchDisabled = false;
        return;
    }
    if (count == 0) {
        touch.Phase = TouchPhase::NotActive;
        return;
    }
    const eng::Touch finger = eng::Input::GetTouch(0);
    const eng::Vector2 p = finger.position;
    switch (finger.phase) {
        case eng::TouchPhase::Began: {
            const eng::Vector2 w = ToWorld(p);
            touch.Phase = TouchPhase::Started;
            touch.FirstScreenPosition = touch.ScreenPosition = p;
            touch.FirstWorldPosition = touch.WorldPosition = w;
            break;  // the deltas keep their previous values
        }
        // A resting finger counts as moved, so subscribers are called and TouchTime grows on each
        // frame of the hold.
        case eng::TouchPhase::Moved:
        case eng::TouchPhase::Stationary: {
            const eng::Vector2 w = ToWorld(p);
            touch.Phase = TouchPhase::Moved;
            // The deltas must be taken before the positions are overwritten: going from x 100 to
            // 130 gives 30, while the reverse order would give 0.
            touch.DeltaScreenSize = p - touch.ScreenPosition;
            touch.DeltaWorldSize = w - touch.WorldPosition;
            touch.ScreenPosition = p;
            touch.WorldPosition = w;
            break;
        }
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Canceled:
            touch.Phase = TouchPhase::Ended;  // the positions stay where they were
            break;
    }
}

void InputHandler::Publish() {
    switch (_touch.Phase) {
        case TouchPhase::Started:
            _touch.TouchTime = 0;
            OnTouchBegan.Raise(_touch);
            break;
        case TouchPhase::Moved:
            _touch.TouchTime += eng::time().deltaTime;
            OnTouchMoved.Raise(_touch);
            break;
        case TouchPhase::Ended:
            OnTouchEnded.Raise(_touch);
            break;
        case TouchPhase::NotActive:
            break;
    }
}

void InputHandler::DisableCurrentTouch() {
    // The flag is set before the event, so subscribers already see the touch as disabled. Later
    // reads report NotActive until the fingers lift, so the real lift raises no second end.
    _currentTouchDisabled = true;
    OnTouchEnded.Raise(_touch);
}

void InputHandler::ResetStatics() {
    _touch = TouchInput{};
    _currentTouchDisabled = false;
    // With world and frame forgotten, the next Update reads the touch even if its world and frame
    // number equal the last ones.
    readWorld_ = nullptr;
    readFrame_ = 0;
    OnTouchBegan.Clear();
    OnTouchMoved.Clear();
    OnTouchEnded.Clear();
    OnJoystickValueChanged.Clear();
    OnSwipe.Clear();
}

}  // namespace Utilities
