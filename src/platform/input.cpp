/*
 * Turns injected touch, key, focus and ad events into a per-frame input state that game code
 * polls. The injection calls only append to a queue; OnInput ages the touches, then passes the
 * queue in order through Apply until an event has to wait for the next frame. Holding events back
 * this way lets a press and release that arrive together still show as separate phases. Input and
 * Screen are static fronts that look up the current world's InputService on each call and fall
 * back to defaults without one. Screen values bypass the queue and change at once.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/channel_sdk.h"
#include "platform/log.h"
#include "platform/mediation_sdk.h"

namespace eng {

namespace {

// A finished touch stays listed for the rest of its frame, so code that polls can see how it
// ended.
bool Finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

bool ValidKey(Key k) { return k < Key::Count; }

}  // namespace

// ---- injection ---------------------------------------------------------------

void InputService::Inject(const InputEvent& e) {
    // Apply indexes the key arrays without a check, so an unknown key has to stop here, before the
    // tap or the queue sees it.
    if ((e.kind == EventKind::Key || e.kind == EventKind::KeyRelease) && !ValidKey(e.key)) {
        log::Warning("Input: key " + std::to_string(static_cast<int>(e.key)) + " ignored (not a known key)");
        return;
    }
    // Whatever is injected now is first applied by the next frame's input
    // phase (also when it comes in during this frame's own phases).
    if (tap_) tap_->OnInjected(e, world_.time().frameCount + 1);
    queue_.push_back(e);
}

void InputService::TouchDown(Vector2 position, int fingerId) { Inject({EventKind::Down, fingerId, position}); }

void InputService::TouchMove(Vector2 position, int fingerId) { Inject({EventKind::Move, fingerId, position}); }

void InputService::TouchUp(int fingerId) { Inject({EventKind::Up, fingerId, {}}); }

void InputService::CancelTouches() { Inject({EventKind::Cancel, 0, {}}); }

void InputService::KeyDown(Key key) { Inject({EventKind::Key, 0, {}, key}); }

void InputService::KeyUp(Key key) { Inject({EventKind::KeyRelease, 0, {}, key}); }

void InputService::SetFocus(bool focused) {
    // Queued ahead of the focus event, so touches are cancelled before the pause takes hold and
    // none stays pressed while the window is away.
    if (!focused) CancelTouches();
    Inject({.kind = EventKind::Focus, .on = focused});
}

void InputService::SetMinimised(bool minimised) { Inject({.kind = EventKind::Minimise, .on = minimised}); }

void InputService::CloseAd() { Inject({.kind = EventKind::CloseAd}); }

// Forgets queued events, touches and keys without reporting any as ended. The pointer position,
// the screen values, the tap and a pause already set stay as they are.
void InputService::Reset() {
    queue_.clear();
    touches_.clear();
    movedThisFrame_.clear();
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    std::fill(std::begin(keysHeld_), std::end(keysHeld_), false);
}

// ---- frame ---------------------------------------------------------------------

Touch* InputService::Find(int finger) {
    // The result points into touches_, so it is valid only until that vector grows or is erased
    // from.
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// True means the event is used up; false leaves it, and everything queued behind it, for the next
// frame. A tap whose Down and Up arrive together thus shows Began in one frame and Ended in the
// next.
bool InputService::Apply(const Event& e) {
    switch (e.kind) {
        case EventKind::Down: {
            Touch* t = Find(e.finger);
            if (t && Finished(t->phase)) return false;  // it lifts this frame; down again next
            if (t) {
                // Already down (a lost up): read it as a move.
                return Apply({EventKind::Move, e.finger, e.position});
            }
            Touch n;
            n.fingerId = e.finger;
            n.position = e.position;
            n.phase = TouchPhase::Began;
            touches_.push_back(n);
            // Runs parallel to touches_: both must grow together, as the same index is used for
            // either.
            movedThisFrame_.push_back(false);
            return true;
        }
        case EventKind::Move: {
            Touch* t = Find(e.finger);
            if (!t) {
                pointer_ = e.position;  // hovering
                return true;
            }
            // A new touch keeps its landing point for one frame. Down at (10,10) and a move to
            // (20,10) in one batch give Began at (10,10), then Moved with a delta of (10,0).
            if (t->phase == TouchPhase::Began || Finished(t->phase)) return false;
            // Several moves in one frame add up: from x 10 to 14 and then 20 gives 4 + 6 = 10.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            movedThisFrame_[static_cast<size_t>(t - touches_.data())] = true;
            return true;
        }
        case EventKind::Up: {
            Touch* t = Find(e.finger);
            if (!t || Finished(t->phase)) return true;  // not down: nothing to lift
            // A finger that went down or moved this frame shows that first.
            if (t->phase == TouchPhase::Began || movedThisFrame_[static_cast<size_t>(t - touches_.data())])
                return false;
            t->phase = TouchPhase::Ended;
            return true;
        }
        case EventKind::Cancel:
            // Cancel acts on all fingers at once, so one that has just gone down delays it for the
            // rest too. Unlike Up, it does not wait for a touch that moved.
            for (const Touch& t : touches_)
                if (t.phase == TouchPhase::Began) return false;
            for (Touch& t : touches_)
                if (!Finished(t.phase)) t.phase = TouchPhase::Canceled;
            return true;
        case EventKind::Key:
            // Down lasts for this frame only, as OnInput clears it; held lasts until the release
            // is applied.
            keysDown_[static_cast<int>(e.key)] = true;
            keysHeld_[static_cast<int>(e.key)] = true;
            return true;
        case EventKind::KeyRelease:
            // A key that went down this frame shows as held for the frame.
            if (keysDown_[static_cast<int>(e.key)]) return false;
            keysHeld_[static_cast<int>(e.key)] = false;
            return true;
        case EventKind::Focus:
            // The flag is inverted here because it says whether the window has focus; for
            // Minimise, on already means paused.
            world_.SetPaused(PauseReason::Focus, !e.on);
            return true;
        case EventKind::Minimise:
            world_.SetPaused(PauseReason::Minimised, e.on);
            return true;
        case EventKind::CloseAd:
            // Before the countdown ends the player gives a channel ad up (it
            // answers failed); after it, closing only takes away what was
            // watched. Without one, it closes the mediation interstitial.
            if (auto* sdk = world_.GetService<SimChannelSdk>(); sdk && sdk->showingAd()) {
                if (sdk->showingSecondsLeft() > 0) sdk->CloseAd(sdk->showingAd()->position);
                else sdk->CloseShowingAd();
            } else if (auto* m = world_.GetService<SimMediationSdk>(); m && !m->interstitialShowing().empty()) {
                m->CloseInterstitial();
            }
            // Used up even when no ad is showing, so a stray close cannot hold up the queue.
            return true;
    }
    return true;
}

void InputService::OnInput() {
    // Fingers that lifted last frame are gone; the others start the frame
    // resting and age by the frame's time.
    std::erase_if(touches_, [](const Touch& t) { return Finished(t.phase); });
    // Unscaled time, so slowing the game clock does not change how long a touch has lasted.
    const float dt = world_.time().unscaledDeltaTime;
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.time += dt;
    }
    // Must follow the erase above so that the flags match the touches left in the list.
    movedThisFrame_.assign(touches_.size(), false);
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    if (tap_) tap_->BeforeInputPhase(world_.time().frameCount);

    // Stops at the first event that must wait, even if later ones concern other fingers, so the
    // order is kept. Down, Up, Down of one finger takes three frames, one event in each.
    size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));

    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        // Began, Ended and Canceled are kept. Moves that cancel out, such as +5 then -5, leave the
        // touch Stationary.
        if (t.phase == TouchPhase::Stationary && movedThisFrame_[i] && !(t.deltaPosition == Vector2{}))
            t.phase = TouchPhase::Moved;
    }
    // The pointer stays where the first finger was last seen.
    if (!touches_.empty()) pointer_ = touches_.front().position;
}

// ---- queries ---------------------------------------------------------------------

Touch InputService::GetTouch(int index) const {
    // A bad index gives a default touch, so a caller may hold on to an index after the list has
    // shrunk.
    if (index < 0 || index >= touchCount()) return Touch{};
    return touches_[static_cast<size_t>(index)];
}

Vector2 InputService::mousePosition() const { return touches_.empty() ? pointer_ : touches_.front().position; }

// The mouse is the oldest listed touch, seen as button 0; other buttons are never pressed. Once
// that touch is erased, the next oldest takes over.
bool InputService::GetMouseButton(int button) const {
    return button == 0 && !touches_.empty() && !Finished(touches_.front().phase);
}

bool InputService::GetMouseButtonDown(int button) const {
    return button == 0 && !touches_.empty() && touches_.front().phase == TouchPhase::Began;
}

// Also true for a cancelled touch, so a drag followed through the mouse calls always sees its end.
bool InputService::GetMouseButtonUp(int button) const {
    return button == 0 && !touches_.empty() && Finished(touches_.front().phase);
}

bool InputService::GetKeyDown(Key key) const { return ValidKey(key) && keysDown_[static_cast<int>(key)]; }
bool InputService::GetKey(Key key) const { return ValidKey(key) && keysHeld_[static_cast<int>(key)]; }

// Calling it again keeps the existing service along with its queue and touches.
void InstallInput(World& world) {
    if (!world.GetService<InputService>()) world.AddService<InputService>(world);
}

// ---- facades ---------------------------------------------------------------------

InputService* Input::service() {
    World* w = World::current();
    return w ? w->GetService<InputService>() : nullptr;
}

namespace {

// Queries without a service quietly answer as if nothing were pressed, but a lost injection is
// logged.
InputService* ForInjection() {
    InputService* s = Input::service();
    if (!s) log::Warning("Input: no input service in the current world; event dropped");
    return s;
}

}  // namespace

int Input::touchCount() { auto* s = service(); return s ? s->touchCount() : 0; }
Touch Input::GetTouch(int index) { auto* s = service(); return s ? s->GetTouch(index) : Touch{}; }
Vector2 Input::mousePosition() { auto* s = service(); return s ? s->mousePosition() : Vector2{}; }
bool Input::GetMouseButton(int b) { auto* s = service(); return s && s->GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { auto* s = service(); return s && s->GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { auto* s = service(); return s && s->GetMouseButtonUp(b); }
bool Input::GetKeyDown(Key k) { auto* s = service(); return s && s->GetKeyDown(k); }
bool Input::GetKey(Key k) { auto* s = service(); return s && s->GetKey(k); }

void Input::TouchDown(Vector2 p, int f) { if (auto* s = ForInjection()) s->TouchDown(p, f); }
void Input::TouchMove(Vector2 p, int f) { if (auto* s = ForInjection()) s->TouchMove(p, f); }
void Input::TouchUp(int f) { if (auto* s = ForInjection()) s->TouchUp(f); }
void Input::CancelTouches() { if (auto* s = ForInjection()) s->CancelTouches(); }
void Input::KeyDown(Key k) { if (auto* s = ForInjection()) s->KeyDown(k); }
void Input::KeyUp(Key k) { if (auto* s = ForInjection()) s->KeyUp(k); }

// Reads the given world, whereas the other Screen calls use the current one.
ScreenInfo Screen::info(const World& world) {
    auto* s = world.GetService<InputService>();
    return s ? s->screen() : ScreenInfo{};
}

int Screen::width() { auto* s = Input::service(); return s ? s->screen().width : ScreenInfo{}.width; }
int Screen::height() { auto* s = Input::service(); return s ? s->screen().height : ScreenInfo{}.height; }
float Screen::dpi() { auto* s = Input::service(); return s ? s->screen().dpi : ScreenInfo{}.dpi; }

void Screen::SetSize(int width, int height) {
    auto* s = Input::service();
    if (!s) {
        log::Warning("Screen: no input service in the current world; size not set");
        return;
    }
    // A refused size leaves both old values in place, so width and height stay positive or
    // unchanged.
    if (width <= 0 || height <= 0) {
        log::Warning("Screen: size " + std::to_string(width) + " x " + std::to_string(height) +
                     " refused; keeping " + std::to_string(s->screen().width) + " x " +
                     std::to_string(s->screen().height));
        return;
    }
    s->screen().width = width;
    s->screen().height = height;
}

void Screen::SetDpi(float dpi) {
    auto* s = Input::service();
    if (!s) {
        log::Warning("Screen: no input service in the current world; dpi not set");
        return;
    }
    // NaN, infinity, zero and negative values are all stored as 0.
    s->screen().dpi = std::isfinite(dpi) && dpi > 0 ? dpi : 0.0f;
}

ScreenOrientation Screen::orientation() {
    auto* s = Input::service();
    return s ? s->screen().orientation : ScreenOrientation::Portrait;
}

void Screen::SetOrientation(ScreenOrientation o) {
    if (auto* s = Input::service()) s->screen().orientation = o;
}

// Scales dpi with the height so that an inch covers the same share of any window: 960 pixels give
// 400 * 960 / 1920 = 200. A height of zero or less gives 0.
float Screen::DpiForWindowHeight(int windowHeightPixels) {
    constexpr float kReferenceDpi = 400.0f;
    constexpr float kReferenceHeight = 1920.0f;
    return windowHeightPixels > 0 ? kReferenceDpi * static_cast<float>(windowHeightPixels) / kReferenceHeight : 0.0f;
}

}  // namespace eng
