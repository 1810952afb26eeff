#pragma once
// Touches, the mouse and keys, and the screen they land on.
//
// Everything that touches the game goes through one injection API: the
// desktop backend (SDL events), the tests and the autoplay bot all call
// TouchDown / TouchMove / TouchUp / KeyDown. Injected events are queued and
// applied at the next frame's input phase, so that every touch reports its
// phases the way a finger does:
//
//     frame 1  TouchDown(p)          -> Began      (delta 0, time 0)
//     frame 2  TouchMove(q)          -> Moved      (delta q - p)
//     frame 3  (nothing)             -> Stationary (delta 0)
//     frame 4  TouchUp()             -> Ended      (the touch is still counted)
//     frame 5                        -> no touch
//
// A finger never loses a phase: an event that would hide one (a move or an
// up in the frame the finger went down, an up in the frame it moved, a new
// down in the frame it lifted) waits for the next frame, and so does
// everything queued after it. Several moves in one frame add up.
//
// The mouse is the first touch: GetMouseButton(0) means "the primary pointer
// is held", GetMouseButtonDown(0) "it went down this frame". Screen positions
// are pixels with the origin at the bottom left, y up.
#include <cstdint>
#include <vector>

#include "platform/vec.h"
#include "platform/world.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
    float time = 0;  // unscaled seconds since the frame it began
};

// Keys the game reads. The phone's back button arrives as Escape.
enum class Key : uint8_t {
    Escape, Space, Return, Backspace, Tab, BackQuote,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count,
    Back = Escape,
};

// One injected event as it entered the input queue. Besides fingers and keys
// it carries what the system does to the app (focus lost and back, minimised
// and restored, the player closing a full-screen ad), so that everything from
// outside the game passes one point, where a recording can see it.
enum class InputEventKind : uint8_t { Down, Move, Up, Cancel, Key, KeyRelease, Focus, Minimise, CloseAd };
struct InputEvent {
    InputEventKind kind = InputEventKind::Down;
    int finger = 0;
    Vector2 position;
    Key key = Key::Escape;
    bool on = false;  // Focus: the window has focus; Minimise: it is minimised
};

// Sees the input path: every event as it is injected, and the start of each
// input phase (a replay injects its events there). `phase` is the frame whose
// input phase first applies the event.
class InputTap {
public:
    virtual ~InputTap() = default;
    virtual void OnInjected(const InputEvent& /*e*/, uint64_t /*phase*/) {}
    virtual void BeforeInputPhase(uint64_t /*phase*/) {}
};

enum class ScreenOrientation { Portrait, Landscape };

struct ScreenInfo {
    int width = 1080;
    int height = 1920;
    float dpi = 0;  // 0: unknown
    // What the game asked for; the frontends keep their portrait screen.
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

// The per-world input state. The world steps it first in every frame.
class InputService final : public Service {
public:
    explicit InputService(World& world) : world_(world) {}

    // ---- injection (applied at the next input phase) -----------------------
    void TouchDown(Vector2 position, int fingerId = 0);
    // Moves a finger that is down; for a finger that is not down it only moves
    // the pointer (a hovering mouse).
    void TouchMove(Vector2 position, int fingerId = 0);
    void TouchUp(int fingerId = 0);
    // Every finger that is down ends as Canceled (focus lost, a system gesture).
    void CancelTouches();
    // A key goes down (and stays held until KeyUp).
    void KeyDown(Key key);
    void KeyUp(Key key);
    // The window lost or regained focus: a loss cancels the fingers that are
    // down and pauses the game until focus comes back.
    void SetFocus(bool focused);
    void SetMinimised(bool minimised);
    // The player pressed the close button of the full-screen ad that shows:
    // before its end it counts as left early.
    void CloseAd();
    // Any event, as the desktop, the tests, the bot or a replay hand it in.
    void Inject(const InputEvent& e);
    // At most one tap; null removes it. The tap must outlive the service or
    // be removed first.
    void SetTap(InputTap* tap) { tap_ = tap; }
    // Drops the queue and every touch at once, without phases.
    void Reset();

    // ---- state of this frame -------------------------------------------------
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers went down; an index out of range
    // gives a Touch with fingerId -1.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    Vector2 mousePosition() const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKeyDown(Key key) const;
    // The key is held (went down and has not come up yet).
    bool GetKey(Key key) const;
    bool hasPendingEvents() const { return !queue_.empty(); }

    ScreenInfo& screen() { return screen_; }
    const ScreenInfo& screen() const { return screen_; }

    void OnInput() override;

private:
    using EventKind = InputEventKind;
    using Event = InputEvent;
    Touch* Find(int finger);
    // False when the event must wait for the next frame.
    bool Apply(const Event& e);

    World& world_;
    InputTap* tap_ = nullptr;
    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    std::vector<bool> movedThisFrame_;  // parallel to touches_
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    bool keysHeld_[static_cast<int>(Key::Count)] = {};
    Vector2 pointer_;
    ScreenInfo screen_;
};

// Adds the input service to a world (once; later calls do nothing).
void InstallInput(World& world);

// Static facade over the current world's input service. Without a world or a
// service the queries read as "nothing pressed" and injections are dropped
// with a warning.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);

    static void TouchDown(Vector2 position, int fingerId = 0);
    static void TouchMove(Vector2 position, int fingerId = 0);
    static void TouchUp(int fingerId = 0);
    static void CancelTouches();
    static void KeyDown(Key key);
    static void KeyUp(Key key);

    static InputService* service();
};

// Size and density of the current world's screen, in pixels. Headless it is
// a 1080 x 1920 portrait phone with unknown dpi (0).
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Sizes of 0 or less are refused with a warning; a dpi below 0 reads as 0.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // The density a desktop window is given so that a finger's movement in
    // inches is the same in any window size as on the reference phone (1080 x
    // 1920 at 400 dpi): dpi = 400 * windowHeightPixels / 1920. 0 for a height
    // of 0 or less.
    static float DpiForWindowHeight(int windowHeightPixels);
    static ScreenInfo info(const World& world);
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);
};

}  // namespace eng
