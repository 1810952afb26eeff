// The tween service: the pool of tween records and the per-frame stepping.
//
// Records live in fixed-size chunks, so a reference to one stays valid while
// callbacks make new tweens. A killed record keeps its memory (and its
// callbacks) until no callback is running, then it is recycled.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/scheduler.h"
#include "platform/tween.h"

namespace eng {

namespace {

// Serials are unique across every manager, so a handle from another world
// never matches a record here.
uint64_t g_nextSerial = 1;

// Indexes into Extras::hooks. Render fires the first four in this order within one step, and
// DoKill fires the last.
constexpr int kHookStart = 0, kHookUpdate = 1, kHookStepComplete = 2, kHookComplete = 3, kHookKill = 4;

float SanitizeSeconds(float s) {
    if (!(s > 0)) return 0;  // negative and NaN
    // The cap turns infinity into a finite length, so the divisions and loop counts in Render stay
    // finite.
    return std::min(s, 1e9f);
}

}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {}
TweenManager::~TweenManager() = default;

// Returns null both when there is no current world and when that world has no tween service, so
// callers must test the result.
TweenManager* TweenManager::Current(bool complain) {
    World* w = World::current();
    TweenManager* m = w ? w->GetService<TweenManager>() : nullptr;
    if (!m && complain) log::Error("Tweens are not installed in the current world (eng::InstallTweens)");
    return m;
}

void InstallTweens(World& world) {
    if (!world.GetService<TweenManager>()) world.AddService<TweenManager>(world);
}

// ---- records ----------------------------------------------------------------

TweenManager::Rec* TweenManager::Find(uint32_t i, uint64_t s) {
    if (s == 0 || i >= count_) return nullptr;
    Rec& r = at(i);
    // A killed record keeps its serial until Recycle clears it, so the state has to be tested as
    // well as the serial.
    return r.serial == s && r.state == State::Alive ? &r : nullptr;
}

const TweenManager::Rec* TweenManager::Find(uint32_t i, uint64_t s) const {
    if (s == 0 || i >= count_) return nullptr;
    const Rec& r = at(i);
    return r.serial == s && r.state == State::Alive ? &r : nullptr;
}

bool TweenManager::Valid(uint32_t i, uint64_t s) const { return Find(i, s) != nullptr; }

// Tweens inside a sequence are refused because Sweep sets their time from the sequence's own
// clock.
TweenManager::Rec* TweenManager::FindRoot(uint32_t i, uint64_t s, const char* what) {
    Rec* r = Find(i, s);
    if (r && r->parent != kNoParent) {
        log::Warning(std::string(what) + " ignored: the tween belongs to a sequence");
        return nullptr;
    }
    return r;
}

TweenManager::Extras& TweenManager::X(Rec& r) {
    if (!r.x) r.x = std::make_unique<Extras>();
    return *r.x;
}

// Takes the slot freed last, or else the next unused one. count_ never shrinks, and a full set of
// chunks gains a new chunk instead of moving old ones, which keeps references into them valid.
uint32_t TweenManager::Allocate() {
    if (!free_.empty()) {
        uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    if (count_ == chunks_.size() * kChunkSize) chunks_.push_back(std::make_unique<Rec[]>(kChunkSize));
    return count_++;
}

void TweenManager::Recycle() {
    // Fire and the stepping loop hold references to records, so clearing has to wait until both
    // are finished. OnAfterRoutines calls this again once its loop ends.
    if (callbackDepth_ > 0 || stepping_) return;
    for (uint32_t i : killed_) {
        at(i) = Rec{};
        free_.push_back(i);
    }
    killed_.clear();
}

uint32_t TweenManager::NewRecord(Kind kind, Channel channel, const Object* target, float duration) {
    const uint32_t i = Allocate();
    Rec& r = at(i);
    r.serial = g_nextSerial++;
    r.state = State::Alive;
    r.kind = kind;
    r.channel = channel;
    r.target = RefBase(target);
    r.hasTarget = target != nullptr;
    r.duration = SanitizeSeconds(duration);
    r.invDuration = r.duration > 0 ? 1.0 / r.duration : 0.0;
    // Marks the record as made in this frame, so OnAfterRoutines first steps it in the next one.
    r.frameMark = world_.time().frameCount;
    // Punch and shake shape their own motion, and an ease on a sequence would bend its whole
    // timeline, so these kinds start out linear instead of taking the default ease.
    const bool curved = kind != Kind::Punch && kind != Kind::Shake && kind != Kind::Sequence && kind != Kind::Empty;
    r.ease = curved ? defaultEase_ : Ease::Linear;
    return i;
}

TweenHandle TweenManager::Make(Kind kind, Channel channel, const Object* target, float duration, const float* end,
                               int components, uint8_t axisMask) {
    const uint32_t i = NewRecord(kind, channel, target, duration);
    Rec& r = at(i);
    // Only the end values are known here. The start values in r.a are read by Startup when the
    // tween first plays.
    std::copy(end, end + std::clamp(components, 0, 4), r.b);
    r.components = static_cast<uint8_t>(components);
    r.axisMask = axisMask;
    return TweenHandle(i, r.serial);
}

TweenHandle TweenManager::MakeAccessor(Kind kind, const Object* target, std::function<void(float*)> get,
                                       std::function<void(const float*)> set, const float* end, int components,
                                       float duration) {
    TweenHandle h = Make(kind, Channel::Accessor, target, duration, end, components);
    Extras& x = X(at(h.index_));
    x.get = std::move(get);
    x.set = std::move(set);
    return h;
}

TweenHandle TweenManager::MakeFloatAccessor(const Object* target, TweenGetter<float> get, TweenSetter<float> set,
                                            float to, float duration) {
    TweenHandle h = Make(Kind::Float, Channel::Accessor, target, duration, &to, 1);
    Extras& x = X(at(h.index_));
    x.getFloat = std::move(get);
    x.setFloat = std::move(set);
    return h;
}

TweenHandle TweenManager::MakeFloatPtr(const Object* target, float* value, float to, float duration) {
    // The target stands guard for the raw pointer: once the target is gone, stepping stops before
    // the float is read or written.
    if (!target || !value) {
        log::Error("Tween::Float needs a target object and the float it owns");
        return {};
    }
    TweenHandle h = Make(Kind::Float, Channel::FloatPtr, target, duration, &to, 1);
    at(h.index_).ptr = value;
    return h;
}

TweenHandle TweenManager::MakePunch(Channel channel, Transform& t, Vector3 punch, float duration, int vibrato,
                                    float elasticity, bool snapping) {
    const float end[3] = {punch.x, punch.y, punch.z};
    TweenHandle h = Make(Kind::Punch, channel, t.gameObject(), duration, end, 3);
    Rec& r = at(h.index_);
    // For a punch, p0 is the number of half swings over the whole duration and p1 scales the
    // backward ones. std::clamp would pass NaN through, hence the separate test.
    r.p0 = static_cast<float>(std::max(0, vibrato));
    r.p1 = std::isnan(elasticity) ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f);
    r.snapping = snapping;
    return h;
}

TweenHandle TweenManager::MakeShake(Channel channel, Transform& t, float duration, Vector3 strength, int vibrato,
                                    float randomness, bool snapping, bool fadeOut) {
    const float end[3] = {strength.x, strength.y, strength.z};
    TweenHandle h = Make(Kind::Shake, channel, t.gameObject(), duration, end, 3);
    Rec& r = at(h.index_);
    // Here p0 counts offsets per second, unlike in a punch, and p1 is an angle in degrees that
    // ShakeOffsets later clamps to 0..180.
    r.p0 = static_cast<float>(std::max(0, vibrato));
    r.p1 = std::isnan(randomness) ? 90.0f : randomness;
    r.snapping = snapping;
    r.fadeOut = fadeOut;
    return h;
}

SequenceHandle TweenManager::MakeSequence(const Object* target) {
    const uint32_t i = NewRecord(Kind::Sequence, Channel::None, target, 0);
    // Creates the Extras at once, because RenderSequence and Sweep use r.x without testing it. The
    // duration starts at zero and grows as items are added.
    X(at(i));
    return SequenceHandle(i, at(i).serial);
}

TweenHandle TweenManager::MakeDelayedCall(const Object* target, float delay, TweenCallback fn) {
    // The delay is stored as the duration of an empty tween, so the call is simply its complete
    // hook. Even a zero delay waits for the next frame.
    const uint32_t i = NewRecord(Kind::Empty, Channel::None, target, delay);
    X(at(i)).hooks[kHookComplete] = std::move(fn);
    return TweenHandle(i, at(i).serial);
}

// ---- timing -------------------------------------------------------------------

double TweenManager::ChildLength(const Rec& r) const {
    // A loop count of zero or less counts as one pass. A delay of 0.5 with three loops of 2
    // seconds gives 6.5.
    return static_cast<double>(r.delay) + static_cast<double>(r.duration) * std::max(1, r.loops);
}

double TweenManager::TotalLength(const Rec& r) const {
    // Infinity keeps the end test in Advance false, so an endless tween never completes by itself.
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return ChildLength(r);
}

uint32_t TweenManager::RootOf(uint32_t i) const {
    while (at(i).parent != kNoParent) i = at(i).parent;
    return i;
}

// One lost target anywhere in the tree condemns the whole sequence. Children that were already
// killed are passed over and do not count as lost.
bool TweenManager::TreeAlive(uint32_t i) const {
    const Rec& r = at(i);
    if (r.hasTarget && !r.target.GetObject()) return false;
    if (r.kind == Kind::Sequence && r.x) {
        for (const Child& c : r.x->children)
            if (c.serial != 0 && Valid(c.index, c.serial) && !TreeAlive(c.index)) return false;
    }
    return true;
}

void TweenManager::OnAfterRoutines() {
    Recycle();
    const Time& time = world_.time();
    const uint64_t frame = time.frameCount;
    const double scaled = time.deltaTime, unscaled = time.unscaledDeltaTime;
    stepping_ = true;
    const uint32_t n = count_;  // tweens made while stepping wait for the next frame
    for (uint32_t base = 0; base < n; base += kChunkSize) {
        Rec* chunk = chunks_[base >> kChunkShift].get();
        const uint32_t end = std::min(kChunkSize, n - base);
        for (uint32_t k = 0; k < end; ++k) {
            Rec& r = chunk[k];
            // Children are drawn by their sequence through Sweep. Stepping them here too would
            // advance them twice.
            if (r.state != State::Alive || r.parent != kNoParent) continue;
            // A tween whose target (or a sequence's tween's target) is gone dies silently.
            if ((r.hasTarget && !r.target.GetObject()) || (r.kind == Kind::Sequence && !TreeAlive(base + k))) {
                DoKill(base + k, false);
                continue;
            }
            // The frame test also covers a tween made by a callback in a reused slot below n,
            // which the loop could still reach. Completed tweens without autoKill stay alive but
            // idle until restarted.
            if (r.paused || r.completed || r.frameMark == frame) continue;
            const double dt = r.unscaled ? unscaled : scaled;
            // The common case in a few lines: a started value tween inside
            // its only loop, away from its end.
            if (r.kind != Kind::Empty && r.kind != Kind::Sequence && r.loops == 1 && r.startedUp) {
                // With a delay of 0.5, a duration of 2, elapsed 1.4 and dt 0.1, u is 1.0 and the
                // fraction 0.5. Reaching the end, or still being in the delay, falls through to
                // Advance.
                const double u = r.elapsed + dt - r.delay;
                if (u >= 0 && u + kStepTolerance < r.duration) {
                    r.elapsed += dt;
                    Apply(r, static_cast<float>(u * r.invDuration), 0);
                    if (r.x && r.x->hooks[kHookUpdate]) Fire(base + k, kHookUpdate);
                    continue;
                }
            }
            Advance(base + k, dt);
        }
    }
    stepping_ = false;
    Recycle();
}

void TweenManager::Advance(uint32_t i, double dt) {
    Rec& r = at(i);
    r.elapsed += dt;
    const double total = TotalLength(r);
    const bool done = r.elapsed + kStepTolerance >= total;
    // Landing exactly on the total makes the last draw hit the end value, however far the frame
    // overshot.
    if (done) r.elapsed = total;
    const uint32_t epoch = r.epoch;
    if (!Render(i, r.elapsed, true, 0)) return;
    // A callback may have killed or restarted the tween during Render. The epoch then differs, and
    // the new run must not be marked completed.
    if (done && r.state == State::Alive && r.epoch == epoch) {
        r.completed = true;
        if (r.autoKill) DoKill(i, true);
    }
}

// Draws the tween at time t, which includes the delay, and fires the hooks that are due. False
// means the target is gone or a callback killed, completed or restarted the tween, so the caller
// must stop its own step.
bool TweenManager::Render(uint32_t i, double t, bool callbacks, int64_t parentIncrement) {
    Rec& r = at(i);
    const uint64_t serial = r.serial;
    const uint32_t epoch = r.epoch;
    auto ok = [&] { return r.serial == serial && r.epoch == epoch && r.state == State::Alive; };
    // Nothing is read or written for a target that is gone (its floats and
    // setters went with it).
    if (r.hasTarget && !r.target.GetObject()) return false;

    const int64_t loops = r.loops < 0 ? -1 : std::max(1, r.loops);
    const double d = r.duration;
    if (t + kStepTolerance < r.delay) {
        // Before the start. A tween that has played is put back at its start
        // (a sequence rewinding it).
        if (r.startedUp) {
            if (r.kind == Kind::Sequence) {
                if (!RenderSequence(i, 0, 0, false, parentIncrement)) return false;
            } else {
                Apply(r, 0.0f, parentIncrement);
            }
        }
        r.completeFired = false;
        r.loopsDone = 0;
        return ok();
    }
    // Starting up only after the delay means the tween sets off from the value found at that
    // moment, not at creation.
    if (!r.startedUp) Startup(i);
    if (callbacks && !r.startFired) {
        // Set before the call, and not cleared by DoRestart, so the start hook runs once in a
        // record's life.
        r.startFired = true;
        Fire(i, kHookStart);
        if (!ok()) return false;
    }

    const double u = std::max(0.0, t - r.delay);
    int64_t loop = 0;
    double tau = d;
    bool atEnd = false;
    if (d <= 0) {
        atEnd = loops > 0;
        loop = atEnd ? loops - 1 : 0;
    } else {
        // With d = 2, three loops and u = 3.5, loop is 1 and tau 1.5; a yoyo then draws at s =
        // 0.5. At u = 6 the loop is held at 2 with tau = d, so the end is drawn, not the start of
        // a fourth loop.
        loop = u + kStepTolerance < d ? 0 : static_cast<int64_t>(std::floor((u + kStepTolerance) / d));
        if (loops > 0 && loop >= loops) {
            loop = loops - 1;
            atEnd = true;
        } else {
            tau = std::clamp(u - static_cast<double>(loop) * d, 0.0, d);
        }
    }
    const bool forward = !(r.loopType == LoopType::Yoyo && (loop & 1));
    const double s = forward ? tau : d - tau;
    if (r.kind == Kind::Sequence) {
        if (!RenderSequence(i, loop, s, callbacks, parentIncrement)) return false;
    } else {
        const float fraction = d > 0 ? static_cast<float>(s / d) : (forward ? 1.0f : 0.0f);
        // Each incremental loop shifts by one whole span: 0 to 10 runs from 20 to 30 in its third
        // loop. A sequence adds its own shift on top.
        const int64_t increment = (r.loopType == LoopType::Incremental ? loop : 0) + parentIncrement;
        Apply(r, fraction, increment);
    }

    const int64_t done = atEnd ? loops : loop;
    if (callbacks) {
        Fire(i, kHookUpdate);
        if (!ok()) return false;
        // A step that passes several loops fires this hook once.
        if (done > r.loopsDone) {
            r.loopsDone = done;
            Fire(i, kHookStepComplete);
            if (!ok()) return false;
        }
        if (atEnd && !r.completeFired) {
            r.completeFired = true;
            Fire(i, kHookComplete);
            if (!ok()) return false;
        }
    }
    // Moving back lowers the count, so loops played again report again. Draws without callbacks
    // just follow the position.
    if (!callbacks || done < r.loopsDone) r.loopsDone = done;
    if (!atEnd) r.completeFired = false;
    return ok();
}

bool TweenManager::Fire(uint32_t i, int hook) {
    Rec& r = at(i);
    if (!r.x || !r.x->hooks[hook]) return true;
    if (r.hasTarget && !r.target.GetObject()) return false;  // never on a destroyed object
    // The callback is moved out while it runs, so that it may replace itself
    // (or kill its tween) safely.
    TweenCallback fn = std::move(r.x->hooks[hook]);
    ++callbackDepth_;
    fn();
    --callbackDepth_;
    // The hook goes back only if the slot is still empty, so a replacement set by the callback
    // wins. The record is still there, because callbackDepth_ held off Recycle.
    if (!r.x->hooks[hook]) r.x->hooks[hook] = std::move(fn);
    return true;
}

// ---- complete, kill, restart --------------------------------------------------

void TweenManager::DoComplete(uint32_t i) {
    Rec& r = at(i);
    // An endless tween has no end to jump to, and a child's time belongs to its sequence.
    if (r.state != State::Alive || r.parent != kNoParent || r.loops < 0 || r.completed) return;
    if (!TreeAlive(i)) return DoKill(i, false);
    ++r.epoch;  // a step of this tween in progress (we may be inside its callback) stops
    const uint32_t epoch = r.epoch;
    r.elapsed = TotalLength(r);
    if (!Render(i, r.elapsed, true, 0)) return;
    if (r.state == State::Alive && r.epoch == epoch) {
        r.completed = true;
        if (r.autoKill) DoKill(i, true);
    }
}

void TweenManager::DoKill(uint32_t i, bool callbacks) {
    Rec& r = at(i);
    if (r.state != State::Alive) return;
    // The state changes before any hook runs, so a kill hook that kills its own tween returns at
    // once. Fire does not look at the state and still works for a killed record.
    r.state = State::Killed;
    ++r.epoch;
    killed_.push_back(i);
    if (r.kind == Kind::Sequence && r.x) {
        for (size_t j = 0; j < r.x->children.size(); ++j) {
            const Child& c = r.x->children[j];
            if (c.serial != 0 && Valid(c.index, c.serial)) DoKill(c.index, callbacks);
        }
    }
    if (callbacks) Fire(i, kHookKill);
}

void TweenManager::Rewind(uint32_t i) {
    Rec& r = at(i);
    // Draws time zero without hooks. A tween that never started has changed nothing, so there is
    // nothing to put back.
    if (r.startedUp) Render(i, 0, false, 0);
}

void TweenManager::DoRestart(uint32_t i, bool includeDelay) {
    Rec& r = at(i);
    if (r.state != State::Alive || r.parent != kNoParent) return;
    if (!TreeAlive(i)) return DoKill(i, false);
    // Makes a Render further up the call stack stop if this restart came from one of its
    // callbacks.
    ++r.epoch;
    Rewind(i);
    // Starting at r.delay skips the wait. The start values read by the first Startup are kept,
    // since startedUp stays set.
    r.elapsed = includeDelay ? 0.0 : r.delay;
    r.completed = false;
    r.completeFired = false;
    r.loopsDone = 0;
    r.paused = false;
    r.frameMark = world_.time().frameCount;
}

}  // namespace eng
