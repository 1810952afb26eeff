#pragma once
// Tweens: values that move from where they are to a target over a duration,
// with an ease, loops, delays, callbacks, and sequences that place tweens
// and callbacks on one timeline.
//
//     eng::Tween::Move(transform(), {0, 2, 0}, 0.8f)
//         .SetEase(eng::Ease::InOutQuad).SetId("lift")
//         .OnComplete([this] { Landed(); });
//
// Every tween is bound to a target object (the game object of a transform,
// or the object named when the tween is made). When the target is
// destroyed the tween dies silently: no further step, and no callback of it
// ever runs on a destroyed object. Game code keeps TweenHandle values; a
// handle to a tween that has ended or been killed does nothing and answers
// the defaults (inactive, not playing, zero).
//
// Timing is the engine's: the frame in which a tween is made (or restarted)
// does not count, and the tween completes on the first frame at which its
// accumulated time reaches its delay plus duration (times its loops) within
// kStepTolerance. Tweens step after the frame's routines, on scaled time, or
// on unscaled time after SetUpdate(true). The start value is read when the
// tween starts (its first frame after the delay), so a tween placed later in
// a sequence starts from wherever the earlier ones left the value.
//
// The generic building block is a tween of any value through a getter and a
// setter (Tween::To); moves, rotations and scales of a Transform are ready
// made on top. Helpers for other kinds of values (UI positions, canvas
// alpha, material colours) are written the same way:
//
//     TweenHandle FadeGroup(CanvasGroup& g, float alpha, float duration) {
//         return eng::Tween::To(&g, [&g] { return g.alpha; },
//                               [&g](float a) { g.alpha = a; }, alpha, duration);
//     }
//
// The getter and setter may capture the target by reference or pointer:
// they are only called while the target is alive. Tween::Float writes a
// float member of the target directly, without a function call per step.
//
// Where a tween's ease is not set it takes the default ease (OutQuad unless
// changed with Tween::SetDefaultEase); sequences, punches and shakes are
// linear unless set.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ease.h"
#include "platform/handle.h"
#include "platform/vec.h"
#include "platform/world.h"

namespace eng {

class Transform;
class TweenManager;

using TweenCallback = std::function<void()>;

enum class LoopType : uint8_t {
    Restart,      // each loop plays from the start again
    Yoyo,         // every second loop plays backwards
    Incremental,  // each loop starts where the last ended and adds the same change
};

enum class RotateMode : uint8_t {
    Shortest,       // the shortest arc between the two orientations
    FastBeyond360,  // Euler angles interpolated literally: (0, 720, 0) spins twice
};

// ---- handles ----------------------------------------------------------------

// An untyped handle to a tween or sequence: the queries and the controls.
class TweenBase {
public:
    TweenBase() = default;

    // The tween exists (it has not completed with auto-kill on, been killed,
    // or lost its target).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;   // active, started or waiting out its delay, not paused, not at its end
    bool IsComplete() const;  // reached its end and stays (auto-kill off)
    bool IsSequence() const;
    // Time played: with loops, the whole timeline after the delay; without,
    // the position inside the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop's duration, or the whole (all loops, no delay); -1 when endless.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    std::string Id() const;

    // Controls of a tween that is not inside a sequence (a sequence's
    // tweens are driven by the sequence; these calls ignore them).
    // Complete jumps to the end and runs the completion callbacks; an
    // endless loop has no end and is left alone.
    void Complete() const;
    // Kill ends the tween at once without callbacks but OnKill; with
    // complete it first jumps to the end as Complete does.
    void Kill(bool complete = false) const;

    bool operator==(const TweenBase& o) const { return index_ == o.index_ && serial_ == o.serial_; }

protected:
    friend class TweenManager;
    friend class SequenceHandle;
    TweenBase(uint32_t index, uint64_t serial) : index_(index), serial_(serial) {}

    void DoSetEase(Ease e, float overshootOrAmplitude, float period) const;
    void DoSetId(std::string id) const;
    void DoSetTarget(const Object* target) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetDelay(float seconds) const;
    void DoSetRelative(bool relative) const;
    void DoFrom(bool relative) const;
    void DoSetAutoKill(bool autoKill) const;
    void DoSetUpdate(bool unscaled) const;
    void DoSetSnapping(bool snapping) const;
    enum class Hook : uint8_t { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(Hook hook, TweenCallback fn) const;
    void DoPause() const;
    void DoPlay() const;
    void DoTogglePause() const;
    void DoRestart(bool includeDelay) const;

    uint32_t index_ = 0;
    uint64_t serial_ = 0;  // 0: the null handle
};

// Fluent settings; each returns the handle for chaining.
template <class Self>
class TweenControls : public TweenBase {
public:
    TweenControls() = default;
    TweenControls(const TweenBase& other) : TweenBase(other) {}

    // Back curves take an overshoot, elastic curves an amplitude and period.
    Self SetEase(Ease e, float overshootOrAmplitude = -1.0f, float period = 0.0f) { DoSetEase(e, overshootOrAmplitude, period); return self(); }
    // A name for Tween::Kill / Complete / Pause / Play / Restart(id).
    Self SetId(std::string id) { DoSetId(std::move(id)); return self(); }
    // Binds a tween that has no object of its own (a sequence, a delayed
    // call, a getter/setter tween) to `target`: it dies with it and is found
    // by Tween::Kill(target). Move, rotate, scale and Float tweens are bound
    // to what they change and keep that binding.
    Self SetTarget(const Object* target) { DoSetTarget(target); return self(); }
    // `loops` plays in all (1: once); -1 loops forever. Values below -1 read
    // as -1, 0 as 1.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) { DoSetLoops(loops, type); return self(); }
    Self SetDelay(float seconds) { DoSetDelay(seconds); return self(); }
    // The end value is an offset from the start value (a rotation turns
    // further by it, about the object's own axes). Set before the start.
    Self SetRelative(bool relative = true) { DoSetRelative(relative); return self(); }
    // Plays from the given value to the current one instead: the value jumps
    // to the given one at once. `relative`: the given value is an offset from
    // the current one.
    Self From(bool relative = false) { DoFrom(relative); return self(); }
    // Off: the tween stays at its end, alive, and can be restarted.
    Self SetAutoKill(bool autoKill) { DoSetAutoKill(autoKill); return self(); }
    // True: steps on unscaled time, unaffected by the time scale.
    Self SetUpdate(bool unscaledTime) { DoSetUpdate(unscaledTime); return self(); }
    // Values are rounded to whole numbers.
    Self SetSnapping(bool snapping = true) { DoSetSnapping(snapping); return self(); }

    // Runs once, when the tween first starts (after its delay).
    Self OnStart(TweenCallback fn) { DoSetCallback(Hook::Start, std::move(fn)); return self(); }
    // Runs after every step that changed the value, the last one included.
    Self OnUpdate(TweenCallback fn) { DoSetCallback(Hook::Update, std::move(fn)); return self(); }
    // Runs at the end of each loop (before OnComplete on the last).
    Self OnStepComplete(TweenCallback fn) { DoSetCallback(Hook::StepComplete, std::move(fn)); return self(); }
    // Runs once when the tween reaches its end (never for endless loops).
    Self OnComplete(TweenCallback fn) { DoSetCallback(Hook::Complete, std::move(fn)); return self(); }
    // Runs when the tween is killed, by a call or by auto-kill at its end;
    // not when its target was destroyed.
    Self OnKill(TweenCallback fn) { DoSetCallback(Hook::Kill, std::move(fn)); return self(); }

    Self Pause() { DoPause(); return self(); }
    // Resumes a paused tween (a tween at its end needs Restart).
    Self Play() { DoPlay(); return self(); }
    Self TogglePause() { DoTogglePause(); return self(); }
    // Back to the start values at once, playing from the beginning; the
    // frame of the restart does not count.
    Self Restart(bool includeDelay = true) { DoRestart(includeDelay); return self(); }

protected:
    TweenControls(uint32_t index, uint64_t serial) : TweenBase(index, serial) {}

private:
    Self self() const { return Self(index_, serial_); }
};

class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    TweenHandle(const TweenBase& other) : TweenControls(other) {}  // also from a sequence

private:
    friend class TweenControls<TweenHandle>;
    friend class TweenManager;
    TweenHandle(uint32_t index, uint64_t serial) : TweenControls(index, serial) {}
};

// A sequence: tweens and callbacks placed on one timeline. Building is done
// before the sequence starts playing (the frame it was made in, or while it
// is paused before its first step); later changes are refused. A tween put
// into a sequence belongs to it: its own pause, time mode and endless loops
// are ignored (endless loops play once), and it cannot be controlled alone.
class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;

    // At the end of the timeline.
    SequenceHandle Append(const TweenBase& tween);
    // At the start time of the tween added last (Append, Join, Insert, Prepend).
    SequenceHandle Join(const TweenBase& tween);
    // At `atTime` seconds from the start.
    SequenceHandle Insert(float atTime, const TweenBase& tween);
    // At the start, moving everything else later by its duration.
    SequenceHandle Prepend(const TweenBase& tween);
    SequenceHandle AppendInterval(float seconds);
    SequenceHandle PrependInterval(float seconds);
    SequenceHandle AppendCallback(TweenCallback fn);
    SequenceHandle InsertCallback(float atTime, TweenCallback fn);

private:
    friend class TweenControls<SequenceHandle>;
    friend class TweenManager;
    SequenceHandle(uint32_t index, uint64_t serial) : TweenControls(index, serial) {}
};

// ---- the facade -------------------------------------------------------------

template <class T>
using TweenGetter = std::function<T()>;
template <class T>
using TweenSetter = std::function<void(T)>;

// Makes and controls the tweens of the current world (World::current()).
// Without an installed tween service (InstallTweens) every call logs an
// error and returns a null handle.
class Tween {
public:
    Tween() = delete;

    // ---- transforms (bound to the transform's game object) ----
    static TweenHandle Move(Transform& t, Vector3 to, float duration, bool snapping = false);
    static TweenHandle MoveX(Transform& t, float to, float duration, bool snapping = false);
    static TweenHandle MoveY(Transform& t, float to, float duration, bool snapping = false);
    static TweenHandle MoveZ(Transform& t, float to, float duration, bool snapping = false);
    static TweenHandle LocalMove(Transform& t, Vector3 to, float duration, bool snapping = false);
    static TweenHandle LocalMoveX(Transform& t, float to, float duration, bool snapping = false);
    static TweenHandle LocalMoveY(Transform& t, float to, float duration, bool snapping = false);
    static TweenHandle LocalMoveZ(Transform& t, float to, float duration, bool snapping = false);
    // To Euler angles in degrees (world or local).
    static TweenHandle Rotate(Transform& t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Shortest);
    static TweenHandle Rotate(Transform& t, Quaternion to, float duration);
    static TweenHandle LocalRotate(Transform& t, Vector3 toEuler, float duration, RotateMode mode = RotateMode::Shortest);
    static TweenHandle LocalRotate(Transform& t, Quaternion to, float duration);
    // Local scale.
    static TweenHandle Scale(Transform& t, Vector3 to, float duration);
    static TweenHandle Scale(Transform& t, float uniform, float duration);
    static TweenHandle ScaleX(Transform& t, float to, float duration);
    static TweenHandle ScaleY(Transform& t, float to, float duration);
    static TweenHandle ScaleZ(Transform& t, float to, float duration);

    // Punches swing the local value toward `punch` and back like a spring
    // and end exactly where they started. `vibrato` is the number of swings
    // (each half oscillation counts one), `elasticity` in [0, 1] how far the
    // back swings go past the start (0: not at all, 1: as far as forward).
    // Rotation punches are Euler degrees about the object's own axes.
    static TweenHandle PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1, bool snapping = false);
    static TweenHandle PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static TweenHandle PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // Shakes jump the local value to random offsets and end exactly where
    // they started. `strength` bounds the offset on each axis; `vibrato` is
    // the number of offsets per second; `randomness` in [0, 180] degrees is
    // how far each direction may stray from reversing the last one; with
    // `fadeOut` the offsets shrink to nothing over the duration.
    static TweenHandle ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                                     float randomness = 90, bool snapping = false, bool fadeOut = true);
    static TweenHandle ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                                     float randomness = 90, bool snapping = false, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& t, float duration, Vector3 strength = {90, 90, 90}, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& t, float duration, Vector3 strength = {1, 1, 1}, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);

    // ---- any value, through a getter and a setter bound to `target` ----
    // (`target` may be null: the tween is then bound to nothing and lives
    // until it ends or is killed.) A null getter or setter is refused.
    static TweenHandle To(const Object* target, TweenGetter<float> get, TweenSetter<float> set, float to, float duration);
    static TweenHandle To(const Object* target, TweenGetter<Vector2> get, TweenSetter<Vector2> set, Vector2 to, float duration);
    static TweenHandle To(const Object* target, TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 to, float duration);
    static TweenHandle To(const Object* target, TweenGetter<Color> get, TweenSetter<Color> set, Color to, float duration);
    // Only the alpha of a colour; its other channels are left as they are
    // on each step.
    static TweenHandle ToAlpha(const Object* target, TweenGetter<Color> get, TweenSetter<Color> set, float alpha, float duration);
    // A float that lives inside `target` (a member of that component),
    // written directly. Both must be non-null.
    static TweenHandle Float(const Object* target, float* value, float to, float duration);

    static SequenceHandle Sequence(const Object* target = nullptr);
    // `fn` after `delay` seconds, bound to `target` (may be null); `fn` is
    // the tween's completion callback.
    static TweenHandle DelayedCall(const Object* target, float delay, TweenCallback fn);

    // ---- control by identifier, by target, or all ----
    // Each acts on the tweens alive at the moment of the call (not on those
    // that callbacks make during it) and returns how many it touched. A
    // target matches the tweens bound to exactly that object (a transform
    // stands for its game object); the tweens inside a sequence go with
    // their sequence.
    // Kill without `complete` runs no callback but OnKill; with it, each is
    // completed first (endless loops are just killed).
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Transform& t, bool complete = false);
    static int KillAll(bool complete = false);
    // Completing leaves endless loops alone; paused tweens are completed
    // too. CompleteAll never re-enters: called from a callback that it
    // runs, it does nothing.
    static int Complete(std::string_view id);
    static int Complete(const Object* target);
    static int Complete(const Transform& t);
    static int CompleteAll();
    // PauseAll leaves endless loops playing.
    static int Pause(std::string_view id);
    static int Pause(const Object* target);
    static int Pause(const Transform& t);
    static int PauseAll();
    static int Play(std::string_view id);
    static int Play(const Object* target);
    static int Play(const Transform& t);
    static int PlayAll();
    static int Restart(std::string_view id, bool includeDelay = true);
    static int Restart(const Object* target, bool includeDelay = true);
    static int RestartAll(bool includeDelay = true);
    // Whether any such tween is playing (alive, not paused, not at its end).
    static bool IsTweening(std::string_view id);
    static bool IsTweening(const Object* target);
    static bool IsTweening(const Transform& t);
    // Tweens and sequences alive (not counting those inside sequences).
    static int ActiveCount();

    // The ease of tweens made from now on that set none.
    static void SetDefaultEase(Ease e);
    static Ease DefaultEase();
};

// Adds the tween service to a world (once; a second call does nothing).
void InstallTweens(World& world);

// ---- the engine service -----------------------------------------------------

// Owns and steps the tweens of one world. Game code goes through Tween and
// the handles; the members below are their implementation.
class TweenManager final : public Service {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void OnAfterRoutines() override;

    // The manager of the current world, or null (with an error logged when
    // `complain`).
    static TweenManager* Current(bool complain = true);

    // ---- kinds of values and where they are written ----
    enum class Kind : uint8_t { Empty, Float, Vector2, Vector3, Color, Quat, Euler, Punch, Shake, Sequence };
    enum class Channel : uint8_t { None, FloatPtr, Accessor, Position, LocalPosition, LocalScale, Rotation, LocalRotation };

    // Makes a tween; the values are read and written through the channel.
    TweenHandle Make(Kind kind, Channel channel, const Object* target, float duration, const float* end, int components,
                     uint8_t axisMask = 7);
    TweenHandle MakeAccessor(Kind kind, const Object* target, std::function<void(float*)> get,
                             std::function<void(const float*)> set, const float* end, int components, float duration);
    // A float through its own getter and setter: one call per step.
    TweenHandle MakeFloatAccessor(const Object* target, TweenGetter<float> get, TweenSetter<float> set, float to,
                                  float duration);
    TweenHandle MakeFloatPtr(const Object* target, float* value, float to, float duration);
    TweenHandle MakePunch(Channel channel, Transform& t, Vector3 punch, float duration, int vibrato, float elasticity,
                          bool snapping);
    TweenHandle MakeShake(Channel channel, Transform& t, float duration, Vector3 strength, int vibrato,
                          float randomness, bool snapping, bool fadeOut);
    SequenceHandle MakeSequence(const Object* target);
    TweenHandle MakeDelayedCall(const Object* target, float delay, TweenCallback fn);

    // ---- handle operations (a stale handle is ignored) ----
    bool Valid(uint32_t index, uint64_t serial) const;
    void SetEase(uint32_t i, uint64_t s, Ease e, float k, float period);
    void SetId(uint32_t i, uint64_t s, std::string id);
    void SetTarget(uint32_t i, uint64_t s, const Object* target);
    void SetLoops(uint32_t i, uint64_t s, int loops, LoopType type);
    void SetDelay(uint32_t i, uint64_t s, float delay);
    void SetRelative(uint32_t i, uint64_t s, bool relative);
    void From(uint32_t i, uint64_t s, bool relative);
    void SetAutoKill(uint32_t i, uint64_t s, bool autoKill);
    void SetUnscaled(uint32_t i, uint64_t s, bool unscaled);
    void SetSnapping(uint32_t i, uint64_t s, bool snapping);
    void SetCallback(uint32_t i, uint64_t s, int hook, TweenCallback fn);
    void SetPaused(uint32_t i, uint64_t s, int mode);  // 0 pause, 1 play, 2 toggle
    void Restart(uint32_t i, uint64_t s, bool includeDelay);
    void Complete(uint32_t i, uint64_t s);
    void Kill(uint32_t i, uint64_t s, bool complete);
    bool IsPlaying(uint32_t i, uint64_t s) const;
    bool IsComplete(uint32_t i, uint64_t s) const;
    bool IsSequence(uint32_t i, uint64_t s) const;
    float Elapsed(uint32_t i, uint64_t s, bool includeLoops) const;
    float Duration(uint32_t i, uint64_t s, bool includeLoops) const;
    int CompletedLoops(uint32_t i, uint64_t s) const;
    std::string Id(uint32_t i, uint64_t s) const;

    // ---- sequence building ----
    void SeqInsert(uint32_t seq, uint64_t s, const TweenBase& tween, int where, float atTime);  // 0 append, 1 join, 2 insert, 3 prepend
    void SeqInterval(uint32_t seq, uint64_t s, float seconds, bool prepend);
    void SeqCallback(uint32_t seq, uint64_t s, TweenCallback fn, bool append, float atTime);

    // ---- bulk control ----
    enum class Op : uint8_t { Kill, KillComplete, Complete, Pause, Play, Restart, RestartNoDelay };
    enum class Match : uint8_t { All, Id, Target };
    int ApplyToGroup(Op op, Match match, std::string_view id, const Object* target);
    bool AnyPlaying(Match match, std::string_view id, const Object* target) const;
    int ActiveCount() const;

    void SetDefaultEase(Ease e) { defaultEase_ = e; }
    Ease defaultEase() const { return defaultEase_; }

private:
    static constexpr uint32_t kNoParent = 0xffffffffu;
    static constexpr uint32_t kChunkShift = 10;
    static constexpr uint32_t kChunkSize = 1u << kChunkShift;

    enum class State : uint8_t { Free, Alive, Killed };

    struct Child {
        double start = 0;       // seconds from the sequence's start
        uint32_t index = 0;     // the tween, when not a callback
        uint64_t serial = 0;
        TweenCallback fn;       // a callback
        bool fired = false;     // the callback ran in the current loop
    };
    // What most tweens do not need, allocated when first used.
    struct Extras {
        std::string id;
        TweenCallback hooks[5];
        std::function<void(float*)> get;
        std::function<void(const float*)> set;
        TweenGetter<float> getFloat;  // a float accessor, called directly
        TweenSetter<float> setFloat;
        std::vector<Child> children;  // a sequence's timeline
        double joinAt = 0;            // where Join places a tween
        std::vector<Vector3> shake;   // a shake's offsets
    };
    // Laid out so that a frame's step of a plain tween reads the first two
    // cache lines only.
    struct Rec {
        State state = State::Free;
        Kind kind = Kind::Empty;
        Channel channel = Channel::None;
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        uint8_t axisMask = 7;
        uint8_t components = 0;
        bool hasTarget = false;
        bool paused = false;
        bool completed = false;     // at its end (auto-kill off)
        bool startedUp = false;     // start values read
        bool startFired = false;
        bool completeFired = false;
        bool seqStarted = false;
        bool autoKill = true;
        bool unscaled = false;
        bool relative = false;
        bool fixedStart = false;    // From set the start value
        bool snapping = false;
        bool fadeOut = false;
        uint32_t parent = kNoParent;
        int32_t loops = 1;          // -1: endless
        RefBase target;
        double elapsed = 0;         // time on the timeline, delay included
        double invDuration = 0;     // 1 / duration (0 for none)
        float duration = 0;         // one loop
        float delay = 0;
        // second line
        uint64_t frameMark = 0;     // the frame of creation or restart: no time counted in it
        float* ptr = nullptr;       // FloatPtr channel
        float a[4]{}, b[4]{};       // start and end values (punch: base and punch vector)
        float easeK = -1, easePeriod = 0;
        std::unique_ptr<Extras> x;
        // rarely read
        uint64_t serial = 0;
        uint32_t epoch = 0;         // changes on restart, complete and kill: callbacks notice
        float p0 = 0, p1 = 0;       // punch: vibrato, elasticity; shake: vibrato, randomness
        double seqPos = 0;          // a sequence's last (eased) position in its loop
        int64_t seqLoop = 0;        // and the loop it was in
        int64_t loopsDone = 0;      // loops completed at the last step
    };

    Rec& at(uint32_t i) { return chunks_[i >> kChunkShift][i & (kChunkSize - 1)]; }
    const Rec& at(uint32_t i) const { return chunks_[i >> kChunkShift][i & (kChunkSize - 1)]; }
    Rec* Find(uint32_t i, uint64_t s);
    const Rec* Find(uint32_t i, uint64_t s) const;
    Rec* FindRoot(uint32_t i, uint64_t s, const char* what);
    Extras& X(Rec& r);
    uint32_t Allocate();
    uint32_t NewRecord(Kind kind, Channel channel, const Object* target, float duration);
    void Recycle();

    // Stepping and drawing values.
    bool TreeAlive(uint32_t i) const;
    void Advance(uint32_t i, double dt);
    bool Render(uint32_t i, double t, bool callbacks, int64_t parentIncrement);
    bool RenderSequence(uint32_t i, int64_t loop, double s, bool callbacks, int64_t parentIncrement);
    bool Sweep(uint32_t i, double from, double to, bool callbacks, bool loopForward, int64_t increment);
    void Startup(uint32_t i);
    void Apply(Rec& r, float fraction, int64_t increment);
    void ReadValue(Rec& r, float* out);
    void WriteValue(Rec& r, const float* v);
    double ChildLength(const Rec& r) const;
    double TotalLength(const Rec& r) const;  // delay + all loops; infinity when endless
    bool Fire(uint32_t i, int hook);
    bool FireChild(uint32_t seq, size_t child);
    void Rewind(uint32_t i);

    void DoComplete(uint32_t i);
    void DoKill(uint32_t i, bool callbacks);
    void DoRestart(uint32_t i, bool includeDelay);
    uint32_t RootOf(uint32_t i) const;

    World& world_;
    std::vector<std::unique_ptr<Rec[]>> chunks_;
    uint32_t count_ = 0;            // records ever used (free ones included)
    std::vector<uint32_t> free_;
    std::vector<uint32_t> killed_;  // recycled when no callback runs
    int callbackDepth_ = 0;
    bool stepping_ = false;
    bool completingAll_ = false;
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace eng
