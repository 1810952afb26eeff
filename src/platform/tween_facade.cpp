// The static Tween facade and the handles: both reach the tween service of
// the current world. A null or stale handle does nothing.
#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace eng {

namespace {

using Kind = TweenManager::Kind;
using Channel = TweenManager::Channel;
using Op = TweenManager::Op;
using Match = TweenManager::Match;

// May give null, so each caller here checks the result and falls back to an empty handle or a
// neutral value.
TweenManager* Mgr() { return TweenManager::Current(true); }

// The manager behind a handle; null (quietly) for a null handle.
TweenManager* HandleMgr(uint64_t serial) { return serial ? TweenManager::Current(false) : nullptr; }

// Passes all three numbers, while mask tells which axes the tween is for: 1 for x, 2 for y, 4 for
// z, and 7 for all. The single-axis callers fill the other axes with 0 merely as placeholders.
TweenHandle MakeVector(Kind kind, Channel channel, Transform& t, Vector3 v, float duration, uint8_t mask,
                       bool snapping) {
    TweenManager* m = Mgr();
    if (!m) return {};
    const float end[3] = {v.x, v.y, v.z};
    // The target is the game object, the same one TargetOf gives, so the group calls that take a
    // Transform find tweens made here.
    TweenHandle h = m->Make(kind, channel, t.gameObject(), duration, end, 3, mask);
    if (snapping) h.SetSnapping(true);
    return h;
}

TweenHandle MakeRotation(Channel channel, Transform& t, Vector3 euler, float duration, RotateMode mode) {
    TweenManager* m = Mgr();
    if (!m) return {};
    // This mode keeps the three angles as plain numbers, so a turn to 720 stays two full turns. As
    // a quaternion, 720 and 0 are the same rotation, and the extra turns would be lost.
    if (mode == RotateMode::FastBeyond360) {
        const float end[3] = {euler.x, euler.y, euler.z};
        return m->Make(Kind::Euler, channel, t.gameObject(), duration, end, 3);
    }
    const Quaternion q = math::Euler(euler);
    const float end[4] = {q.x, q.y, q.z, q.w};
    return m->Make(Kind::Quat, channel, t.gameObject(), duration, end, 4);
}

TweenHandle MakeRotation(Channel channel, Transform& t, Quaternion q, float duration) {
    TweenManager* m = Mgr();
    if (!m) return {};
    // The caller's quaternion may have any length, while a rotation needs length 1.
    q = math::Normalize(q);
    const float end[4] = {q.x, q.y, q.z, q.w};
    return m->Make(Kind::Quat, channel, t.gameObject(), duration, end, 4);
}

// N is the number of floats in end, and read and write must handle exactly that many. get and set
// are passed only to be tested for being empty: read and write wrap lambdas around them and so are
// never empty themselves.
template <int N, class T>
TweenHandle MakeAccessor(Kind kind, const Object* target, TweenGetter<T> get, TweenSetter<T> set, const float* end,
                         float duration, std::function<void(float*)> read, std::function<void(const float*)> write) {
    TweenManager* m = Mgr();
    if (!m) return {};
    if (!get || !set) {
        log::Error("Tween::To needs both a getter and a setter");
        return {};
    }
    return m->MakeAccessor(kind, target, std::move(read), std::move(write), end, N, duration);
}

// Must give the same object that MakeVector and MakeRotation pass as target, or the group calls by
// Transform would find none of their tweens.
const Object* TargetOf(const Transform& t) { return t.gameObject(); }

}  // namespace

// ---- transforms ---------------------------------------------------------------

TweenHandle Tween::Move(Transform& t, Vector3 to, float d, bool snap) {
    // Mask 7 is 1 + 2 + 4, so x, y and z all move.
    return MakeVector(Kind::Vector3, Channel::Position, t, to, d, 7, snap);
}
TweenHandle Tween::MoveX(Transform& t, float to, float d, bool snap) {
    // Mask 1 selects x alone; the zeros are not goals for y and z. The other single-axis functions
    // work alike with 2 and 4.
    return MakeVector(Kind::Vector3, Channel::Position, t, {to, 0, 0}, d, 1, snap);
}
TweenHandle Tween::MoveY(Transform& t, float to, float d, bool snap) {
    return MakeVector(Kind::Vector3, Channel::Position, t, {0, to, 0}, d, 2, snap);
}
TweenHandle Tween::MoveZ(Transform& t, float to, float d, bool snap) {
    return MakeVector(Kind::Vector3, Channel::Position, t, {0, 0, to}, d, 4, snap);
}
TweenHandle Tween::LocalMove(Transform& t, Vector3 to, float d, bool snap) {
    // Differs from Move only in the channel, which works on the position relative to the parent.
    return MakeVector(Kind::Vector3, Channel::LocalPosition, t, to, d, 7, snap);
}
TweenHandle Tween::LocalMoveX(Transform& t, float to, float d, bool snap) {
    return MakeVector(Kind::Vector3, Channel::LocalPosition, t, {to, 0, 0}, d, 1, snap);
}
TweenHandle Tween::LocalMoveY(Transform& t, float to, float d, bool snap) {
    return MakeVector(Kind::Vector3, Channel::LocalPosition, t, {0, to, 0}, d, 2, snap);
}
TweenHandle Tween::LocalMoveZ(Transform& t, float to, float d, bool snap) {
    return MakeVector(Kind::Vector3, Channel::LocalPosition, t, {0, 0, to}, d, 4, snap);
}
TweenHandle Tween::Rotate(Transform& t, Vector3 e, float d, RotateMode mode) {
    return MakeRotation(Channel::Rotation, t, e, d, mode);
}
// Takes a final orientation, not angles, so there is no RotateMode and no way to ask for more than
// one full turn.
TweenHandle Tween::Rotate(Transform& t, Quaternion q, float d) { return MakeRotation(Channel::Rotation, t, q, d); }
TweenHandle Tween::LocalRotate(Transform& t, Vector3 e, float d, RotateMode mode) {
    return MakeRotation(Channel::LocalRotation, t, e, d, mode);
}
TweenHandle Tween::LocalRotate(Transform& t, Quaternion q, float d) {
    return MakeRotation(Channel::LocalRotation, t, q, d);
}
TweenHandle Tween::Scale(Transform& t, Vector3 to, float d) {
    // Scale has no snapping option, so false is passed here and in the single-axis forms.
    return MakeVector(Kind::Vector3, Channel::LocalScale, t, to, d, 7, false);
}
// Uses the same goal for all three axes: 2 becomes (2, 2, 2), whatever the proportions were
// before.
TweenHandle Tween::Scale(Transform& t, float to, float d) { return Scale(t, Vector3{to, to, to}, d); }
TweenHandle Tween::ScaleX(Transform& t, float to, float d) {
    return MakeVector(Kind::Vector3, Channel::LocalScale, t, {to, 0, 0}, d, 1, false);
}
TweenHandle Tween::ScaleY(Transform& t, float to, float d) {
    return MakeVector(Kind::Vector3, Channel::LocalScale, t, {0, to, 0}, d, 2, false);
}
TweenHandle Tween::ScaleZ(Transform& t, float to, float d) {
    return MakeVector(Kind::Vector3, Channel::LocalScale, t, {0, 0, to}, d, 4, false);
}

TweenHandle Tween::PunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity, bool snap) {
    TweenManager* m = Mgr();
    // Punches work on the local channels, never on the world position. Without a manager the
    // caller gets an empty handle, on which later calls do nothing.
    return m ? m->MakePunch(Channel::LocalPosition, t, punch, d, vibrato, elasticity, snap) : TweenHandle{};
}
TweenHandle Tween::PunchRotation(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    TweenManager* m = Mgr();
    // The last argument is snapping, which only PunchPosition offers; rotation and scale pass
    // false.
    return m ? m->MakePunch(Channel::LocalRotation, t, punch, d, vibrato, elasticity, false) : TweenHandle{};
}
TweenHandle Tween::PunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    TweenManager* m = Mgr();
    return m ? m->MakePunch(Channel::LocalScale, t, punch, d, vibrato, elasticity, false) : TweenHandle{};
}
TweenHandle Tween::ShakePosition(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool snap,
                                 bool fadeOut) {
    TweenManager* m = Mgr();
    return m ? m->MakeShake(Channel::LocalPosition, t, d, strength, vibrato, randomness, snap, fadeOut) : TweenHandle{};
}
TweenHandle Tween::ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool snap,
                                 bool fadeOut) {
    // One strength stands for all three axes: 0.5 shakes with (0.5, 0.5, 0.5).
    return ShakePosition(t, d, Vector3{strength, strength, strength}, vibrato, randomness, snap, fadeOut);
}
TweenHandle Tween::ShakeRotation(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    TweenManager* m = Mgr();
    // The false is snapping, as in the punches; fadeOut is handed on as given.
    return m ? m->MakeShake(Channel::LocalRotation, t, d, strength, vibrato, randomness, false, fadeOut) : TweenHandle{};
}
TweenHandle Tween::ShakeScale(Transform& t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    TweenManager* m = Mgr();
    return m ? m->MakeShake(Channel::LocalScale, t, d, strength, vibrato, randomness, false, fadeOut) : TweenHandle{};
}

// ---- getter and setter ------------------------------------------------------------

TweenHandle Tween::To(const Object* target, TweenGetter<float> get, TweenSetter<float> set, float to, float d) {
    TweenManager* m = Mgr();
    if (!m) return {};
    // Tested here because this overload hands its functions straight to MakeFloatAccessor and does
    // not pass through the MakeAccessor template with its own test.
    if (!get || !set) {
        log::Error("Tween::To needs both a getter and a setter");
        return {};
    }
    return m->MakeFloatAccessor(target, std::move(get), std::move(set), to, d);
}

TweenHandle Tween::To(const Object* target, TweenGetter<Vector2> get, TweenSetter<Vector2> set, Vector2 to, float d) {
    const float end[2] = {to.x, to.y};
    // The lambdas capture get and set by value, so the tween can go on using them after this
    // function has returned.
    auto read = [get](float* o) { Vector2 v = get(); o[0] = v.x; o[1] = v.y; };
    auto write = [set](const float* v) { set(Vector2{v[0], v[1]}); };
    // get and set go along unmoved, since MakeAccessor still has to test them.
    return MakeAccessor<2>(Kind::Vector2, target, get, set, end, d, read, write);
}

TweenHandle Tween::To(const Object* target, TweenGetter<Vector3> get, TweenSetter<Vector3> set, Vector3 to, float d) {
    const float end[3] = {to.x, to.y, to.z};
    auto read = [get](float* o) { Vector3 v = get(); o[0] = v.x; o[1] = v.y; o[2] = v.z; };
    auto write = [set](const float* v) { set(Vector3{v[0], v[1], v[2]}); };
    return MakeAccessor<3>(Kind::Vector3, target, get, set, end, d, read, write);
}

TweenHandle Tween::To(const Object* target, TweenGetter<Color> get, TweenSetter<Color> set, Color to, float d) {
    // The order r, g, b, a must be the same in end, read and write, as the manager sees nothing
    // but a row of floats.
    const float end[4] = {to.r, to.g, to.b, to.a};
    auto read = [get](float* o) { Color c = get(); o[0] = c.r; o[1] = c.g; o[2] = c.b; o[3] = c.a; };
    auto write = [set](const float* v) { set(Color{v[0], v[1], v[2], v[3]}); };
    return MakeAccessor<4>(Kind::Color, target, get, set, end, d, read, write);
}

TweenHandle Tween::ToAlpha(const Object* target, TweenGetter<Color> get, TweenSetter<Color> set, float alpha, float d) {
    auto read = [get](float* o) { o[0] = get().a; };
    // Fetches the colour afresh on each write and replaces only alpha, so changes that other code
    // makes to red, green or blue while the tween runs are kept. This is why the setter side needs
    // the getter as well.
    auto write = [get, set](const float* v) {
        Color c = get();
        c.a = v[0];
        set(c);
    };
    // To the manager this is a tween of a single float; only the two lambdas know about the
    // colour.
    return MakeAccessor<1>(Kind::Float, target, get, set, &alpha, d, read, write);
}

TweenHandle Tween::Float(const Object* target, float* value, float to, float d) {
    TweenManager* m = Mgr();
    // The raw pointer itself is handed over, so the float has to live as long as the tween. Naming
    // the object that holds it as target lets the tween die with that object.
    return m ? m->MakeFloatPtr(target, value, to, d) : TweenHandle{};
}

SequenceHandle Tween::Sequence(const Object* target) {
    TweenManager* m = Mgr();
    return m ? m->MakeSequence(target) : SequenceHandle{};
}

TweenHandle Tween::DelayedCall(const Object* target, float delay, TweenCallback fn) {
    TweenManager* m = Mgr();
    // The callback is moved into the manager. Without a manager it is dropped and never called.
    return m ? m->MakeDelayedCall(target, delay, std::move(fn)) : TweenHandle{};
}

// ---- groups -------------------------------------------------------------------------

namespace {
// The common way into ApplyToGroup. match decides whether id or target is looked at, so callers
// pass an empty value for the other. The result is the number of tweens acted on, 0 without a
// manager.
int Group(Op op, Match match, std::string_view id, const Object* target) {
    TweenManager* m = Mgr();
    return m ? m->ApplyToGroup(op, match, id, target) : 0;
}
}  // namespace

int Tween::Kill(std::string_view id, bool complete) {
    // KillComplete brings each tween to its end before killing it; a plain Kill leaves the value
    // where it is.
    return Group(complete ? Op::KillComplete : Op::Kill, Match::Id, id, nullptr);
}
int Tween::Kill(const Object* target, bool complete) {
    // A null target affects nothing and gives 0; it does not mean "all tweens".
    return Group(complete ? Op::KillComplete : Op::Kill, Match::Target, {}, target);
}
int Tween::Kill(const Transform& t, bool complete) { return Kill(TargetOf(t), complete); }
// With complete set, endless tweens are included, unlike in CompleteAll, which skips them.
int Tween::KillAll(bool complete) { return Group(complete ? Op::KillComplete : Op::Kill, Match::All, {}, nullptr); }
int Tween::Complete(std::string_view id) { return Group(Op::Complete, Match::Id, id, nullptr); }
int Tween::Complete(const Object* target) { return Group(Op::Complete, Match::Target, {}, target); }
int Tween::Complete(const Transform& t) { return Complete(TargetOf(t)); }
// Called from a callback that runs during another CompleteAll, this does nothing and gives 0.
int Tween::CompleteAll() { return Group(Op::Complete, Match::All, {}, nullptr); }
int Tween::Pause(std::string_view id) { return Group(Op::Pause, Match::Id, id, nullptr); }
int Tween::Pause(const Object* target) { return Group(Op::Pause, Match::Target, {}, target); }
int Tween::Pause(const Transform& t) { return Pause(TargetOf(t)); }
// Endless tweens keep running here. To stop one, pause it by id, by target or through its handle.
int Tween::PauseAll() { return Group(Op::Pause, Match::All, {}, nullptr); }
int Tween::Play(std::string_view id) { return Group(Op::Play, Match::Id, id, nullptr); }
int Tween::Play(const Object* target) { return Group(Op::Play, Match::Target, {}, target); }
int Tween::Play(const Transform& t) { return Play(TargetOf(t)); }
// Resumes every paused root, including those paused one by one before. Tweens already running are
// not counted.
int Tween::PlayAll() { return Group(Op::Play, Match::All, {}, nullptr); }
int Tween::Restart(std::string_view id, bool includeDelay) {
    // Without the delay, the matching tweens start again at once; with it, they wait out their
    // delay first.
    return Group(includeDelay ? Op::Restart : Op::RestartNoDelay, Match::Id, id, nullptr);
}
int Tween::Restart(const Object* target, bool includeDelay) {
    return Group(includeDelay ? Op::Restart : Op::RestartNoDelay, Match::Target, {}, target);
}
int Tween::RestartAll(bool includeDelay) {
    return Group(includeDelay ? Op::Restart : Op::RestartNoDelay, Match::All, {}, nullptr);
}
bool Tween::IsTweening(std::string_view id) {
    TweenManager* m = Mgr();
    // Paused and completed tweens do not count, so this can be false while ActiveCount still
    // includes the tween.
    return m && m->AnyPlaying(Match::Id, id, nullptr);
}
bool Tween::IsTweening(const Object* target) {
    TweenManager* m = Mgr();
    return m && m->AnyPlaying(Match::Target, {}, target);
}
bool Tween::IsTweening(const Transform& t) { return IsTweening(TargetOf(t)); }
int Tween::ActiveCount() {
    TweenManager* m = Mgr();
    return m ? m->ActiveCount() : 0;
}
void Tween::SetDefaultEase(Ease e) {
    if (TweenManager* m = Mgr()) m->SetDefaultEase(e);
}
Ease Tween::DefaultEase() {
    TweenManager* m = Mgr();
    // Without a manager there is no stored default, and OutQuad is reported.
    return m ? m->defaultEase() : Ease::OutQuad;
}

// ---- handles --------------------------------------------------------------------------

#define SR_TWEEN_HANDLE_CALL(expr)                                \
    do {                                                          \
        if (TweenManager* m = HandleMgr(serial_)) m->expr;        \
    } while (0)

bool TweenBase::IsActive() const {
    TweenManager* m = HandleMgr(serial_);
    // The serial is checked along with the index, so a slot that now belongs to a newer tween does
    // not answer for the old one.
    return m && m->Valid(index_, serial_);
}
bool TweenBase::IsPlaying() const {
    TweenManager* m = HandleMgr(serial_);
    return m && m->IsPlaying(index_, serial_);
}
bool TweenBase::IsComplete() const {
    TweenManager* m = HandleMgr(serial_);
    // Also false once the tween has been killed, so a false result does not prove that it never
    // finished.
    return m && m->IsComplete(index_, serial_);
}
bool TweenBase::IsSequence() const {
    TweenManager* m = HandleMgr(serial_);
    return m && m->IsSequence(index_, serial_);
}
float TweenBase::Elapsed(bool includeLoops) const {
    TweenManager* m = HandleMgr(serial_);
    // Gives 0 for a tween inside a sequence, as only roots have a clock.
    return m ? m->Elapsed(index_, serial_, includeLoops) : 0.0f;
}
float TweenBase::Duration(bool includeLoops) const {
    TweenManager* m = HandleMgr(serial_);
    // Can be -1: that is the answer for an endless tween when loops are included.
    return m ? m->Duration(index_, serial_, includeLoops) : 0.0f;
}
int TweenBase::CompletedLoops() const {
    TweenManager* m = HandleMgr(serial_);
    return m ? m->CompletedLoops(index_, serial_) : 0;
}
std::string TweenBase::Id() const {
    TweenManager* m = HandleMgr(serial_);
    // An empty string may mean that no id was set or that the tween no longer exists.
    return m ? m->Id(index_, serial_) : std::string();
}
// The control and setting calls are const because they change the manager's record, not the
// handle, so any copy of a handle controls the same tween.
void TweenBase::Complete() const { SR_TWEEN_HANDLE_CALL(Complete(index_, serial_)); }
void TweenBase::Kill(bool complete) const { SR_TWEEN_HANDLE_CALL(Kill(index_, serial_, complete)); }

void TweenBase::DoSetEase(Ease e, float k, float period) const { SR_TWEEN_HANDLE_CALL(SetEase(index_, serial_, e, k, period)); }
// The move stands inside the macro's if, so it takes place only when there is a manager to receive
// the string.
void TweenBase::DoSetId(std::string id) const { SR_TWEEN_HANDLE_CALL(SetId(index_, serial_, std::move(id))); }
void TweenBase::DoSetTarget(const Object* target) const { SR_TWEEN_HANDLE_CALL(SetTarget(index_, serial_, target)); }
// The manager stores 0 as one loop and any negative count as endless.
void TweenBase::DoSetLoops(int loops, LoopType type) const { SR_TWEEN_HANDLE_CALL(SetLoops(index_, serial_, loops, type)); }
void TweenBase::DoSetDelay(float seconds) const { SR_TWEEN_HANDLE_CALL(SetDelay(index_, serial_, seconds)); }
void TweenBase::DoSetRelative(bool relative) const { SR_TWEEN_HANDLE_CALL(SetRelative(index_, serial_, relative)); }
// Has to come before the tween starts, and works once: a second From is refused with a warning.
void TweenBase::DoFrom(bool relative) const { SR_TWEEN_HANDLE_CALL(From(index_, serial_, relative)); }
void TweenBase::DoSetAutoKill(bool autoKill) const { SR_TWEEN_HANDLE_CALL(SetAutoKill(index_, serial_, autoKill)); }
void TweenBase::DoSetUpdate(bool unscaled) const { SR_TWEEN_HANDLE_CALL(SetUnscaled(index_, serial_, unscaled)); }
void TweenBase::DoSetSnapping(bool snapping) const { SR_TWEEN_HANDLE_CALL(SetSnapping(index_, serial_, snapping)); }
void TweenBase::DoSetCallback(Hook hook, TweenCallback fn) const {
    // The hook travels as a plain number, and SetCallback drops anything outside 0 to 4.
    SR_TWEEN_HANDLE_CALL(SetCallback(index_, serial_, static_cast<int>(hook), std::move(fn)));
}
// The last argument is the mode of SetPaused: 0 pauses, 1 plays and 2 toggles.
void TweenBase::DoPause() const { SR_TWEEN_HANDLE_CALL(SetPaused(index_, serial_, 0)); }
void TweenBase::DoPlay() const { SR_TWEEN_HANDLE_CALL(SetPaused(index_, serial_, 1)); }
void TweenBase::DoTogglePause() const { SR_TWEEN_HANDLE_CALL(SetPaused(index_, serial_, 2)); }
void TweenBase::DoRestart(bool includeDelay) const { SR_TWEEN_HANDLE_CALL(Restart(index_, serial_, includeDelay)); }

SequenceHandle SequenceHandle::Append(const TweenBase& t) {
    // The fourth argument tells SeqInsert where the tween goes: 0 at the end, 1 alongside the one
    // before, 2 at a given time, 3 at the front.
    SR_TWEEN_HANDLE_CALL(SeqInsert(index_, serial_, t, 0, 0));
    // Returns a copy of the handle so calls can be chained. The caller gets it even when the
    // handle is stale and nothing was added.
    return *this;
}
SequenceHandle SequenceHandle::Join(const TweenBase& t) {
    SR_TWEEN_HANDLE_CALL(SeqInsert(index_, serial_, t, 1, 0));
    return *this;
}
SequenceHandle SequenceHandle::Insert(float atTime, const TweenBase& t) {
    // The only one of the four forms that uses the time argument; the others pass 0.
    SR_TWEEN_HANDLE_CALL(SeqInsert(index_, serial_, t, 2, atTime));
    return *this;
}
SequenceHandle SequenceHandle::Prepend(const TweenBase& t) {
    SR_TWEEN_HANDLE_CALL(SeqInsert(index_, serial_, t, 3, 0));
    return *this;
}
SequenceHandle SequenceHandle::AppendInterval(float seconds) {
    // The flag picks the side: false adds the gap at the end, true puts it at the front.
    SR_TWEEN_HANDLE_CALL(SeqInterval(index_, serial_, seconds, false));
    return *this;
}
SequenceHandle SequenceHandle::PrependInterval(float seconds) {
    SR_TWEEN_HANDLE_CALL(SeqInterval(index_, serial_, seconds, true));
    return *this;
}
SequenceHandle SequenceHandle::AppendCallback(TweenCallback fn) {
    // With true the callback goes to the end and the time of 0 is just a filler; InsertCallback
    // passes false together with a real time.
    SR_TWEEN_HANDLE_CALL(SeqCallback(index_, serial_, std::move(fn), true, 0));
    return *this;
}
SequenceHandle SequenceHandle::InsertCallback(float atTime, TweenCallback fn) {
    SR_TWEEN_HANDLE_CALL(SeqCallback(index_, serial_, std::move(fn), false, atTime));
    return *this;
}

#undef SR_TWEEN_HANDLE_CALL

}  // namespace eng
