/*
 * Keeps two queues, deferred calls and suspended routines, and steps both against the shared frame
 * clock. Each entry holds a weak-style reference to its owner that is checked on every pass, so
 * work whose owner is gone is dropped instead of run. Cancelling and stopping only mark entries;
 * the deferred and ordinary routine passes remove marked ones at their end, so indexes hold while
 * user code runs. Entries added during a pass lie beyond its fixed count and wait for a later one.
 */
#include "platform/scheduler.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/world.h"

namespace eng {

// Records what the routine waits for and restarts its clock. The frame number lets later passes
// leave out the frame in which the wait began; with no current world it is 0.
void Routine::promise_type::Set(WaitKind k, double d) {
    wait = k;
    duration = d;
    elapsed = 0;
    waitFrame = World::current() ? World::current()->time().frameCount : 0;
}

Scheduler::~Scheduler() = default;

void Scheduler::Invoke(Component& owner, std::string_view op, float delay, float repeat) {
    if (!owner.info() || !owner.info()->FindOperation(op)) {
        log::Error("Invoke: no operation " + std::string(op) + " on " + owner.TypeName());
        return;
    }
    Deferred d;
    d.owner = RefBase(&owner);
    d.hasOwner = true;
    d.op = std::string(op);
    d.delay = std::max(0.0f, delay);
    // A negative repeat means once. Zero is raised to 0.0001 s, so the entry stays a repeating one
    // with a positive period.
    d.repeat = repeat < 0 ? -1.0 : std::max(1e-4, static_cast<double>(repeat));
    d.createdFrame = time_.frameCount;
    deferred_.push_back(std::move(d));
}

void Scheduler::Defer(const Object* owner, float delay, std::function<void()> fn, bool realtime) {
    Deferred d;
    d.owner = RefBase(owner);
    d.hasOwner = owner != nullptr;
    d.fn = std::move(fn);
    d.delay = std::max(0.0f, delay);
    d.createdFrame = time_.frameCount;
    d.realtime = realtime;
    // Made inside the deferred phase, a zero delay waits for the next frame
    // so that an answer never arrives inside the call that asked for it.
    if (runningDeferred_ && d.delay == 0) d.delay = 1e-9;
    deferred_.push_back(std::move(d));
}

void Scheduler::NextFrame(const Object* owner, std::function<void()> fn) {
    Defer(owner, 0, std::move(fn), true);
    // Relies on Defer having just appended the entry, so it is the last one. The flag, not the
    // zero delay, holds it back for the frame.
    deferred_.back().nextFrame = true;
}

void Scheduler::CancelInvoke(const Component& owner) {
    RefBase me(&owner);
    // Only named operations are cancelled; callbacks queued through Defer for the same owner stay.
    for (auto& d : deferred_)
        if (d.owner == me && !d.op.empty()) d.cancelled = true;
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view op) {
    RefBase me(&owner);
    for (auto& d : deferred_)
        if (d.owner == me && d.op == op) d.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner) const {
    RefBase me(&owner);
    return std::any_of(deferred_.begin(), deferred_.end(),
                       [&](const Deferred& d) { return !d.cancelled && d.owner == me && !d.op.empty(); });
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view op) const {
    RefBase me(&owner);
    return std::any_of(deferred_.begin(), deferred_.end(),
                       [&](const Deferred& d) { return !d.cancelled && d.owner == me && d.op == op; });
}

void Scheduler::RunDeferred() {
    runningDeferred_ = true;
    // Calls made while running are appended and wait for their own time.
    const size_t count = deferred_.size();
    for (size_t i = 0; i < count; ++i) {
        Deferred& d = deferred_[i];
        if (d.cancelled) continue;
        Object* owner = d.owner.GetObject();
        // A null owner is normal for a call made without one; hasOwner tells that apart from an
        // owner that has since been destroyed.
        if (!owner && d.hasOwner) { d.cancelled = true; continue; }
        if (d.nextFrame && d.createdFrame == time_.frameCount) continue;
        if (d.createdFrame != time_.frameCount)
            d.elapsed += d.realtime ? time_.unscaledDeltaTime : time_.deltaTime;
        if (d.elapsed + kStepTolerance < d.delay) continue;
        if (d.repeat >= 0) {
            // Overshoot carries over to keep the rhythm: with delay 1 and repeat 0.5, firing at
            // 1.02 leaves 0.02 toward the next 0.5. An entry fires at most once per pass, however
            // far behind it is.
            d.elapsed -= d.delay;
            d.delay = d.repeat;
        } else {
            // Marked before the call, so IsInvoking already answers false for a one-shot from
            // inside its own operation.
            d.cancelled = true;
        }
        if (!d.op.empty()) {
            // The vector may grow while the call runs: no reference to d after this.
            auto* c = static_cast<Component*>(owner);
            if (auto* fn = c->info()->FindOperation(d.op)) {
                auto call = *fn;  // the vector may grow while it runs
                call(*c, OpArg{});
            }
        } else {
            // The callable is taken into a local because running it may call Defer, which can
            // reallocate the vector that held it.
            auto fn = d.repeat >= 0 ? d.fn : std::move(d.fn);
            fn();
        }
    }
    std::erase_if(deferred_, [](const Deferred& d) { return d.cancelled; });
    runningDeferred_ = false;
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
    // Ids start at 1, so 0 can stand for a routine that was not started.
    if (!routine.valid()) return 0;
    RoutineId id = nextId_++;
    routines_.push_back({id, RefBase(&owner), std::move(routine)});
    // Run to the first wait now, as a started routine does.
    Running& r = routines_.back();
    r.routine.Resume();
    return id;
}

// Only drops the owner; the routine object stays until the sweep in RunRoutines, so a routine may
// stop itself while it is running.
void Scheduler::Stop(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id) r.owner.Reset();
}

void Scheduler::StopAll(const Component& owner) {
    RefBase me(&owner);
    for (auto& r : routines_)
        if (r.owner == me) r.owner.Reset();
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const Running& r) {
        return r.id == id && r.owner.GetObject() && !r.routine.done();
    });
}

bool Scheduler::Due(const Routine::promise_type& p, bool fixedPhase) const {
    using K = Routine::WaitKind;
    switch (p.wait) {
        case K::None: return !fixedPhase;
        case K::FixedStep: return fixedPhase;
        case K::NextFrame: return !fixedPhase && time_.frameCount > p.waitFrame;
        case K::Seconds:
        case K::Realtime: return !fixedPhase && p.elapsed + kStepTolerance >= p.duration;
        // The condition is first tested on the frame after the wait began, and only in the
        // ordinary phase.
        case K::Until: return !fixedPhase && time_.frameCount > p.waitFrame && p.condition && p.condition();
    }
    return false;
}

void Scheduler::Advance(Running& r) {
    auto& p = r.routine.promise();
    // Cleared before resuming, so a wait set by the resumed body is not overwritten.
    p.wait = Routine::WaitKind::None;
    r.routine.Resume();
}

void Scheduler::RunRoutines() {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!routines_[i].owner.GetObject() || routines_[i].routine.done()) continue;
        auto& p = routines_[i].routine.promise();
        using K = Routine::WaitKind;
        if ((p.wait == K::Seconds || p.wait == K::Realtime) && time_.frameCount > p.waitFrame)
            p.elapsed += p.wait == K::Realtime ? time_.unscaledDeltaTime : time_.deltaTime;
        if (Due(p, false)) {
            Advance(routines_[i]);
        }
    }
    std::erase_if(routines_, [](const Running& r) { return !r.owner.GetObject() || r.routine.done(); });
}

// Adds no time and removes nothing: routines that finish here stay listed, skipped as done, until
// RunRoutines sweeps them.
void Scheduler::RunFixedStepRoutines() {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!routines_[i].owner.GetObject() || routines_[i].routine.done()) continue;
        if (Due(routines_[i].routine.promise(), true)) Advance(routines_[i]);
    }
}

}  // namespace eng
