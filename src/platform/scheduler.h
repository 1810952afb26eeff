#pragma once
// Deferred calls and stepped routines, owned by components.
//
// A timed step completes on the first frame at which its accumulated time
// reaches its duration (within 1e-5 s); the frame in which it was made does
// not count toward it, so a 1 s wait at 60 fps ends on the 60th frame after.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/routine.h"

namespace eng {

class Component;
struct Time;

constexpr double kStepTolerance = 1e-5;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();

    void Invoke(Component& owner, std::string_view op, float delay, float repeat = -1);
    void CancelInvoke(const Component& owner);
    void CancelInvoke(const Component& owner, std::string_view op);
    bool IsInvoking(const Component& owner) const;
    bool IsInvoking(const Component& owner, std::string_view op) const;

    // An engine-side callback after a delay (0: later in this frame's
    // deferred phase, or the next frame's when called from it), dropped when
    // its owner is gone. Realtime ones count unscaled time.
    void Defer(const Object* owner, float delay, std::function<void()> fn, bool realtime = false);
    // Runs on the next frame, in its deferred phase.
    void NextFrame(const Object* owner, std::function<void()> fn);

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineId id) const;

    // Frame phases, called by the world.
    void RunDeferred();
    void RunRoutines();
    void RunFixedStepRoutines();

private:
    struct Deferred {
        RefBase owner;
        std::string op;             // a named operation, or empty for fn
        std::function<void()> fn;
        double delay = 0;
        double repeat = -1;         // < 0: once
        double elapsed = 0;
        uint64_t createdFrame = 0;
        bool realtime = false;
        bool hasOwner = false;
        bool nextFrame = false;  // never in the frame it was made in
        bool cancelled = false;
    };
    struct Running {
        RoutineId id;
        RefBase owner;
        Routine routine;
    };
    bool Due(const Routine::promise_type& p, bool fixedPhase) const;
    void Advance(Running& r);

    const Time& time_;
    std::vector<Deferred> deferred_;
    std::vector<Running> routines_;
    RoutineId nextId_ = 1;
    bool runningDeferred_ = false;
};

}  // namespace eng
