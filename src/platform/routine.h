#pragma once
// Stepped routines as C++20 coroutines. A routine runs until its first wait
// when it is started, and is then resumed by the scheduler once its wait is
// over:
//
//     eng::Routine Blink() {
//         for (;;) { lamp->SetActive(!lamp->activeSelf()); co_await eng::WaitForSeconds{0.5f}; }
//     }
//     StartCoroutine(Blink());
//
// GCC 12 destroys the temporaries of a co_await expression twice when they
// own memory, so a condition that captures anything owning (a shared
// pointer, a string) is named before it is awaited:
//
//     eng::WaitUntil ready{[state] { return state->done; }};
//     co_await ready;
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

using RoutineId = uint64_t;

struct WaitForSeconds { float seconds; };          // scaled game time
struct WaitForSecondsRealtime { float seconds; };  // unscaled time
struct WaitNextFrame {};
struct WaitFixedStep {};
struct WaitUntil { std::function<bool()> condition; };

class Routine {
public:
    enum class WaitKind { None, Seconds, Realtime, NextFrame, FixedStep, Until };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double duration = 0;
        double elapsed = 0;
        uint64_t waitFrame = 0;  // frame in which the wait began
        std::function<bool()> condition;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // Waits are taken by reference: GCC 12 destroys a by-value
        // temporary of a co_await operand twice when it owns memory (a
        // condition capturing a shared pointer).
        template <class W>
        std::suspend_always await_transform(W&& w) {
            Begin(w);
            return {};
        }

    private:
        void Begin(const WaitForSeconds& w) { Set(WaitKind::Seconds, w.seconds); }
        void Begin(const WaitForSecondsRealtime& w) { Set(WaitKind::Realtime, w.seconds); }
        void Begin(const WaitNextFrame&) { Set(WaitKind::NextFrame, 0); }
        void Begin(const WaitFixedStep&) { Set(WaitKind::FixedStep, 0); }
        void Begin(const WaitUntil& w) { Set(WaitKind::Until, 0); condition = w.condition; }
        void Set(WaitKind k, double d);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    promise_type& promise() const { return handle_.promise(); }
    // Resumes through a copy of the handle: the routine may move this
    // wrapper (a routine that starts another grows the scheduler's list).
    void Resume() {
        Handle h = handle_;
        h.resume();
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace eng
