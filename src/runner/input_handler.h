#pragma once
// Turns the engine's first touch into the game's single-finger touch record
// each frame and publishes it as static events: touch began, moved, ended.
// Two gesture readers hang off those events: a floating virtual joystick and
// a swipe detector, each with an event of its own.
//
// The state is static: one touch record for the whole game, whichever
// handler reads it; should two handlers be awake at once (a level being
// replaced), the touch is still read and published once per frame. The
// handler reads in its Update, which runs before the game's other updates
// (its execution order is negative), so a component's Update already sees
// this frame's touch. TouchTime counts scaled game time.
//
// Handlers are bound to an owner: a handler whose owner has been destroyed
// is dropped, never called.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/camera.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "runner/swipe.h"
#include "runner/touch_input.h"
#include "runner/virtual_joystick.h"

namespace eng {
template <class T>
class ComponentType;
}

namespace Utilities {

// A static event. Subscribing during a raise takes effect from the next
// raise; unsubscribing during a raise stops the handler at once.
template <class Arg>
class InputEvent {
public:
    using Handler = std::function<void(Arg)>;
    using Id = uint64_t;

    // `owner` may be null for a handler that lives as long as the process.
    Id Subscribe(const eng::Object* owner, Handler handler) {
        auto e = std::make_shared<Entry>();
        e->id = nextId_++;
        e->owner = eng::RefBase(owner);
        e->hasOwner = owner != nullptr;
        e->handler = std::move(handler);
        entries_.push_back(e);
        return e->id;
    }
    void Unsubscribe(Id id) {
        std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
            if (e->id != id) return false;
            e->removed = true;
            return true;
        });
    }
    void UnsubscribeAll(const eng::Object* owner) {
        const eng::RefBase key(owner);
        std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
            if (!(e->hasOwner && e->owner == key)) return false;
            e->removed = true;
            return true;
        });
    }
    // Calls every live handler with its own copy of the value.
    void Raise(const Arg& value) {
        Prune();
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->removed || (e->hasOwner && !e->owner.GetObject())) continue;
            Arg copy = value;
            e->handler(copy);
        }
    }
    // Live handlers.
    size_t count() {
        Prune();
        return entries_.size();
    }
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

private:
    struct Entry {
        Id id = 0;
        eng::RefBase owner;
        bool hasOwner = false;
        bool removed = false;
        Handler handler;
    };
    void Prune() {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) {
            return e->hasOwner && !e->owner.GetObject();
        });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    Id nextId_ = 1;
};

class InputHandler : public eng::Component {
public:
    // Editor fields.
    eng::Ref<eng::Camera> touchEventCamera;  // the main camera when none is set
    VirtualJoystick virtualJoystick;
    Swipe swipeControl;

    static inline TouchInput _touch;
    // The current touch is ignored until every finger has lifted.
    static inline bool _currentTouchDisabled = false;

    static inline InputEvent<TouchInput> OnTouchBegan;
    static inline InputEvent<TouchInput> OnTouchMoved;
    static inline InputEvent<TouchInput> OnTouchEnded;
    static inline InputEvent<eng::Vector2> OnJoystickValueChanged;  // each component in -1 ... 1
    static inline InputEvent<int> OnSwipe;                          // a SwipeDirection

    // Ends the current touch at once (touch ended is raised with the record
    // as it stands) and ignores it until every finger has lifted.
    static void DisableCurrentTouch();
    // Back to a fresh process: no touch, no disabled touch, no handlers.
    // For tests and for tearing a game world down.
    static void ResetStatics();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<InputHandler>& t);

private:
    // Updates _touch from the engine's touch 0; see the .cpp for the rules.
    void ReadTouch();
    void Publish();
    eng::Vector2 ToWorld(eng::Vector2 screen);

    bool warnedNoCamera_ = false;
    // The world and frame whose touch was last read.
    static inline const eng::World* readWorld_ = nullptr;
    static inline uint64_t readFrame_ = 0;
};

}  // namespace Utilities
