// Settings, queries and control of single tweens and of groups of them.
#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/scheduler.h"
#include "platform/tween.h"

namespace eng {

// ---- settings ---------------------------------------------------------------

void TweenManager::SetEase(uint32_t i, uint64_t s, Ease e, float k, float period) {
    // The index and serial together name one record. When Find gives null, the call does nothing
    // and reports nothing.
    if (Rec* r = Find(i, s)) {
        // An ease number of kEaseCount or more is replaced by Linear, so the stored value stays
        // below the size of the name table.
        r->ease = static_cast<int>(e) < kEaseCount ? e : Ease::Linear;
        // A NaN becomes -1, which EvaluateEase takes as "not given": the Back curves then use
        // 1.70158, and the Elastic curves raise it to an amplitude of 1.
        r->easeK = std::isnan(k) ? -1.0f : k;
        // Zero makes EvaluateEase choose the period itself: 0.45 for InOutElastic, 0.3 for the
        // other two elastic curves.
        r->easePeriod = std::isnan(period) ? 0.0f : period;
    }
}

void TweenManager::SetId(uint32_t i, uint64_t s, std::string id) {
    // The id sits behind the optional pointer x. A record without that part reads as an empty id
    // in Id() and is matched by no id in ApplyToGroup.
    if (Rec* r = Find(i, s)) X(*r).id = std::move(id);
}

void TweenManager::SetTarget(uint32_t i, uint64_t s, const Object* target) {
    Rec* r = Find(i, s);
    if (!r) return;
    // Only tweens without a channel and accessor tweens may change target. On the other channels
    // the target is the very object being changed.
    if (r->channel != Channel::None && r->channel != Channel::Accessor) {
        log::Warning("SetTarget ignored: this tween stays bound to the object it changes");
        return;
    }
    r->target = RefBase(target);
    // Kept apart from target so that "never had a target" can be told from "had one, and it is
    // gone". Passing null clears it, and group calls by target then pass this tween over.
    r->hasTarget = target != nullptr;
}

void TweenManager::SetLoops(uint32_t i, uint64_t s, int loops, LoopType type) {
    Rec* r = FindRoot(i, s, "SetLoops");
    if (!r) return;
    // Any negative count is stored as -1, meaning endless, and 0 is raised to 1. So -5 gives -1, 0
    // gives 1 and 3 stays 3.
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
}

void TweenManager::SetDelay(uint32_t i, uint64_t s, float delay) {
    Rec* r = FindRoot(i, s, "SetDelay");
    if (!r) return;
    // Written as !(delay > 0) so that NaN ends up at 0 together with negative values. An infinite
    // delay is capped at 1e9.
    r->delay = !(delay > 0) ? 0.0f : std::min(delay, 1e9f);
}

void TweenManager::SetRelative(uint32_t i, uint64_t s, bool relative) {
    Rec* r = Find(i, s);
    if (!r) return;
    // fixedStart is set by From, which has already worked out both ends, so a later change of the
    // relative flag could no longer be applied to them.
    if (r->startedUp || r->fixedStart) {
        log::Warning("SetRelative ignored: the tween has already started");
        return;
    }
    r->relative = relative;
}

// Turns the tween round: the given end value in b becomes the start in a, and the value read now
// becomes the end. With a current value of 10 and a given 4, a plain From runs from 4 to 10 and a
// relative one from 14 to 10.
void TweenManager::From(uint32_t i, uint64_t s, bool relative) {
    Rec* r = Find(i, s);
    if (!r) return;
    if (r->startedUp || r->fixedStart) {
        log::Warning("From ignored: the tween has already started");
        return;
    }
    if (r->kind == Kind::Empty || r->kind == Kind::Sequence || r->kind == Kind::Punch || r->kind == Kind::Shake) return;
    // Must come before ReadValue: once the target is gone there is no current value to take as the
    // end.
    if (r->hasTarget && !r->target.GetObject()) return;
    float cur[4] = {0, 0, 0, 1};
    ReadValue(*r, cur);
    if (r->kind == Kind::Quat) {
        Quaternion now{cur[0], cur[1], cur[2], cur[3]}, given{r->b[0], r->b[1], r->b[2], r->b[3]};
        // Quaternion products depend on order: the current rotation stands on the left and the
        // given one on the right. Normalizing removes the length error the product may add.
        Quaternion from = relative ? math::Normalize(now * given) : given;
        const float f[4] = {from.x, from.y, from.z, from.w};
        std::copy(f, f + 4, r->a);
        std::copy(cur, cur + 4, r->b);
    } else if (r->kind == Kind::Euler) {
        // The current rotation arrives as a quaternion but is stored as three angles. The given
        // angles are not wrapped, so with a current angle of 0 a given 720 runs from 720 down to
        // 0.
        Vector3 now = math::ToEuler({cur[0], cur[1], cur[2], cur[3]});
        const float n[3] = {now.x, now.y, now.z};
        for (int c = 0; c < 3; ++c) {
            r->a[c] = relative ? n[c] + r->b[c] : r->b[c];
            r->b[c] = n[c];
        }
    } else {
        for (int c = 0; c < r->components; ++c) {
            r->a[c] = relative ? cur[c] + r->b[c] : r->b[c];
            r->b[c] = cur[c];
        }
    }
    r->fixedStart = true;
    // The offset is already contained in a, so the flag must not stay set and have it counted
    // again.
    r->relative = false;
    Apply(*r, 0.0f, 0);  // the value jumps to the start at once
}

void TweenManager::SetAutoKill(uint32_t i, uint64_t s, bool autoKill) {
    if (Rec* r = Find(i, s)) r->autoKill = autoKill;
}

void TweenManager::SetUnscaled(uint32_t i, uint64_t s, bool unscaled) {
    if (Rec* r = Find(i, s)) r->unscaled = unscaled;
}

void TweenManager::SetSnapping(uint32_t i, uint64_t s, bool snapping) {
    if (Rec* r = Find(i, s)) r->snapping = snapping;
}

void TweenManager::SetCallback(uint32_t i, uint64_t s, int hook, TweenCallback fn) {
    // The hook number indexes the hooks array directly, so anything outside 0 to 4 is dropped
    // first.
    if (hook < 0 || hook > 4) return;
    if (Rec* r = Find(i, s)) X(*r).hooks[hook] = std::move(fn);
}

// ---- control ------------------------------------------------------------------

void TweenManager::SetPaused(uint32_t i, uint64_t s, int mode) {
    Rec* r = FindRoot(i, s, mode == 0 ? "Pause" : "Play");
    if (!r) return;
    // Mode 0 pauses, 1 plays, and any other value flips the present state.
    r->paused = mode == 0 ? true : mode == 1 ? false : !r->paused;
}

void TweenManager::Restart(uint32_t i, uint64_t s, bool includeDelay) {
    if (FindRoot(i, s, "Restart")) DoRestart(i, includeDelay);
}

void TweenManager::Complete(uint32_t i, uint64_t s) {
    if (FindRoot(i, s, "Complete")) DoComplete(i);
}

void TweenManager::Kill(uint32_t i, uint64_t s, bool complete) {
    if (!FindRoot(i, s, "Kill")) return;
    // Completing comes first, while the record is still alive. The kill follows whatever the
    // autoKill setting says.
    if (complete) DoComplete(i);
    DoKill(i, true);
}

// ---- queries --------------------------------------------------------------------

bool TweenManager::IsPlaying(uint32_t i, uint64_t s) const {
    if (!Find(i, s)) return false;
    // Pause and completion are read from the root, so a tween inside a sequence counts as playing
    // for as long as its whole sequence does.
    const Rec& root = at(RootOf(i));
    return !root.paused && !root.completed;
}

bool TweenManager::IsComplete(uint32_t i, uint64_t s) const {
    const Rec* r = Find(i, s);
    // A root answers from its completed flag, a tween inside a sequence from completeFired.
    return r && (r->parent == kNoParent ? r->completed : r->completeFired);
}

bool TweenManager::IsSequence(uint32_t i, uint64_t s) const {
    const Rec* r = Find(i, s);
    return r && r->kind == Kind::Sequence;
}

float TweenManager::Elapsed(uint32_t i, uint64_t s, bool includeLoops) const {
    const Rec* r = Find(i, s);
    if (!r || r->parent != kNoParent) return 0;  // a sequence's tweens have no clock of their own
    // Time spent in the delay counts as 0: with a delay of 2, an elapsed 1.5 gives 0 and 3.5 gives
    // 1.5.
    const double u = std::max(0.0, r->elapsed - r->delay);
    if (includeLoops || r->duration <= 0) return static_cast<float>(u);
    // A finished tween reports its full duration. With a duration of 2 and 3 loops, 6 gives 2,
    // where the remainder below would give 0.
    if (r->loops > 0 && u + kStepTolerance >= static_cast<double>(r->duration) * r->loops) return r->duration;
    const double d = r->duration;
    // The tolerance counts a time just short of a loop's end as the next loop. The remainder is
    // then slightly negative, and the clamp brings it to 0.
    const double loop = std::floor((u + kStepTolerance) / d);
    return static_cast<float>(std::clamp(u - loop * d, 0.0, d));
}

float TweenManager::Duration(uint32_t i, uint64_t s, bool includeLoops) const {
    const Rec* r = Find(i, s);
    if (!r) return 0;
    if (!includeLoops) return r->duration;
    // Endless tweens have no total, so -1 stands for it. Otherwise a duration of 2 with 3 loops
    // gives 6.
    if (r->loops < 0) return -1;
    return r->duration * static_cast<float>(std::max(1, r->loops));
}

int TweenManager::CompletedLoops(uint32_t i, uint64_t s) const {
    const Rec* r = Find(i, s);
    return r ? static_cast<int>(r->loopsDone) : 0;
}

std::string TweenManager::Id(uint32_t i, uint64_t s) const {
    const Rec* r = Find(i, s);
    return r && r->x ? r->x->id : std::string();
}

// ---- groups ---------------------------------------------------------------------

int TweenManager::ApplyToGroup(Op op, Match match, std::string_view id, const Object* target) {
    const bool completeAll = op == Op::Complete && match == Match::All;
    if (completeAll && completingAll_) return 0;  // called from a callback of its own run
    const RefBase wanted(target);
    if (match == Match::Target && !target) return 0;

    // The tweens alive now; those made by callbacks during the run are left alone.
    std::vector<std::pair<uint32_t, uint64_t>> picked;
    // Picking and acting are two passes because the actions can run callbacks that create or kill
    // tweens. Only roots are picked; tweens in a sequence follow their root.
    for (uint32_t i = 0; i < count_; ++i) {
        const Rec& r = at(i);
        if (r.state != State::Alive || r.parent != kNoParent) continue;
        if (match == Match::Id && (!r.x || r.x->id != id)) continue;
        if (match == Match::Target && !(r.hasTarget && r.target == wanted)) continue;
        if (!TreeAlive(i)) {  // its target is gone since the last step: it dies silently now
            DoKill(i, false);
            continue;
        }
        switch (op) {
            // Endless tweens have no final loop to complete to and are skipped. KillComplete has
            // no such filter.
            case Op::Complete: if (r.loops < 0 || r.completed) continue; break;
            // Pausing everything leaves endless tweens running, while pausing by id or target
            // stops them too.
            case Op::Pause: if (r.paused || r.completed || (match == Match::All && r.loops < 0)) continue; break;
            case Op::Play: if (!r.paused) continue; break;
            default: break;
        }
        // The serial is kept with the index so the second pass can notice that the slot no longer
        // holds the same tween.
        picked.emplace_back(i, r.serial);
    }
    if (completeAll) completingAll_ = true;
    int touched = 0;
    for (auto [i, s] : picked) {
        if (!Valid(i, s)) continue;  // killed by an earlier one's callback
        ++touched;
        switch (op) {
            case Op::Kill: DoKill(i, true); break;
            case Op::KillComplete: DoComplete(i); DoKill(i, true); break;
            case Op::Complete: DoComplete(i); break;
            case Op::Pause: at(i).paused = true; break;
            case Op::Play: at(i).paused = false; break;
            case Op::Restart: DoRestart(i, true); break;
            case Op::RestartNoDelay: DoRestart(i, false); break;
        }
    }
    if (completeAll) completingAll_ = false;
    // Comes after the loop, because picked refers to records by slot number until then.
    Recycle();
    return touched;
}

bool TweenManager::AnyPlaying(Match match, std::string_view id, const Object* target) const {
    const RefBase wanted(target);
    for (uint32_t i = 0; i < count_; ++i) {
        const Rec& r = at(i);
        if (r.state != State::Alive || r.parent != kNoParent || r.paused || r.completed) continue;
        if (match == Match::Id && (!r.x || r.x->id != id)) continue;
        // A null target matches nothing, just as in ApplyToGroup.
        if (match == Match::Target && !(target && r.hasTarget && r.target == wanted)) continue;
        return true;
    }
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        const Rec& r = at(i);
        // Paused and completed roots count too while they are alive, and a sequence counts as one
        // however many tweens it holds.
        if (r.state == State::Alive && r.parent == kNoParent) ++n;
    }
    return n;
}

}  // namespace eng
