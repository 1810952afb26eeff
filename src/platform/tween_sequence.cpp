// Sequences: building the timeline and playing it.
//
// A sequence keeps the position it last played to. Each step sweeps the
// timeline from there to the new position: the tweens whose span the sweep
// touches are drawn at their own time (in order when moving forward, in
// reverse order when moving back, so that of two tweens of one value the
// later one wins), and the callbacks that the play head has reached run,
// each once per loop.
#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/scheduler.h"
#include "platform/tween.h"

namespace eng {

namespace {
void Refuse(const char* what, const char* why) { log::Warning(std::string(what) + " ignored: " + why); }
}  // namespace

// ---- building -------------------------------------------------------------------

void TweenManager::SeqInsert(uint32_t seq, uint64_t s, const TweenBase& tween, int where, float atTime) {
    static const char* const kWhat[] = {"Sequence Append", "Sequence Join", "Sequence Insert", "Sequence Prepend"};
    const char* what = kWhat[std::clamp(where, 0, 3)];
    Rec* sq = FindRoot(seq, s, what);
    if (!sq) return;
    if (sq->kind != Kind::Sequence) return Refuse(what, "not a sequence");
    if (sq->startedUp || sq->elapsed > 0) return Refuse(what, "the sequence has already started");
    Rec* t = Find(tween.index_, tween.serial_);
    if (!t) return Refuse(what, "the tween is no longer alive");
    if (tween.index_ == seq) return Refuse(what, "a sequence cannot contain itself");
    if (t->parent != kNoParent) return Refuse(what, "the tween already belongs to a sequence");
    if (t->startedUp || t->elapsed > 0 || t->completed) return Refuse(what, "the tween has already started");
    if (t->loops < 0) {
        log::Warning("Endless loops play once inside a sequence");
        t->loops = 1;
    }
    const double length = ChildLength(*t);
    Extras& x = X(*sq);
    double start = 0;
    switch (where) {
        case 0: start = sq->duration; break;
        case 1: start = x.joinAt; break;
        case 2: start = std::isnan(atTime) ? 0.0 : std::max(0.0, static_cast<double>(atTime)); break;
        default:
            for (Child& c : x.children) c.start += length;
            sq->duration += static_cast<float>(length);
            start = 0;
            break;
    }
    x.joinAt = start;
    t->parent = seq;
    t->paused = false;
    x.children.push_back(Child{start, tween.index_, tween.serial_, {}, false});
    sq->duration = std::max(sq->duration, static_cast<float>(start + length));
}

void TweenManager::SeqInterval(uint32_t seq, uint64_t s, float seconds, bool prepend) {
    const char* what = prepend ? "Sequence PrependInterval" : "Sequence AppendInterval";
    Rec* sq = FindRoot(seq, s, what);
    if (!sq || sq->kind != Kind::Sequence) return;
    if (sq->startedUp || sq->elapsed > 0) return Refuse(what, "the sequence has already started");
    if (!(seconds > 0)) return;
    if (prepend) {
        Extras& x = X(*sq);
        for (Child& c : x.children) c.start += seconds;
        x.joinAt += seconds;
    }
    sq->duration += seconds;
}

void TweenManager::SeqCallback(uint32_t seq, uint64_t s, TweenCallback fn, bool append, float atTime) {
    const char* what = append ? "Sequence AppendCallback" : "Sequence InsertCallback";
    Rec* sq = FindRoot(seq, s, what);
    if (!sq || sq->kind != Kind::Sequence || !fn) return;
    if (sq->startedUp || sq->elapsed > 0) return Refuse(what, "the sequence has already started");
    const double start = append ? sq->duration : (std::isnan(atTime) ? 0.0 : std::max(0.0f, atTime));
    X(*sq).children.push_back(Child{start, 0, 0, std::move(fn), false});
    sq->duration = std::max(sq->duration, static_cast<float>(start));
}

// ---- playing ---------------------------------------------------------------------

bool TweenManager::RenderSequence(uint32_t i, int64_t loop, double s, bool callbacks, int64_t parentIncrement) {
    Rec& r = at(i);
    const uint64_t serial = r.serial;
    const uint32_t epoch = r.epoch;
    auto ok = [&] { return r.serial == serial && r.epoch == epoch && r.state == State::Alive; };
    auto resetFired = [&] {
        for (Child& c : r.x->children) c.fired = false;
    };
    const double d = r.duration;
    // The sequence's own ease maps its clock onto the timeline; an overshoot
    // is held at the ends.
    double p = s;
    if (r.ease != Ease::Linear && d > 0)
        p = std::clamp(d * EvaluateEase(r.ease, static_cast<float>(s / d), r.easeK, r.easePeriod), 0.0, d);
    auto forwardLoop = [&](int64_t k) { return !(r.loopType == LoopType::Yoyo && (k & 1)); };
    auto incrementOf = [&](int64_t k) { return (r.loopType == LoopType::Incremental ? k : 0) + parentIncrement; };

    if (!r.seqStarted) {
        r.seqStarted = true;
        r.seqLoop = 0;
        r.seqPos = 0;
        resetFired();
    }
    int64_t lastLoop = r.seqLoop;
    double cur = r.seqPos;
    if (loop < lastLoop) {  // played back to an earlier loop: rewind to the very start
        if (!Sweep(i, cur, 0, false, true, incrementOf(0))) return false;
        lastLoop = 0;
        cur = 0;
        resetFired();
    }
    if (loop == lastLoop) {
        if (!Sweep(i, cur, p, callbacks, forwardLoop(loop), incrementOf(loop))) return false;
    } else {
        const double endOfLast = forwardLoop(lastLoop) ? d : 0;
        if (!Sweep(i, cur, endOfLast, callbacks, forwardLoop(lastLoop), incrementOf(lastLoop))) return false;
        cur = endOfLast;
        // Loops passed whole within one step are skipped but for the last one.
        const int64_t first = std::max(lastLoop + 1, loop - 1);
        for (int64_t k = first; k <= loop; ++k) {
            resetFired();
            const bool forward = forwardLoop(k);
            const double startOfLoop = forward ? 0 : d;
            if (cur != startOfLoop && !Sweep(i, cur, startOfLoop, false, true, incrementOf(k))) return false;
            const double target = k == loop ? p : (forward ? d : 0);
            if (!Sweep(i, startOfLoop, target, callbacks, forward, incrementOf(k))) return false;
            cur = target;
        }
    }
    r.seqLoop = loop;
    r.seqPos = p;
    // Back at the very start without callbacks is a rewind: the callbacks
    // are due again.
    if (!callbacks && loop == 0 && p <= 0) resetFired();
    return ok();
}

bool TweenManager::Sweep(uint32_t i, double from, double to, bool callbacks, bool loopForward, int64_t increment) {
    Rec& r = at(i);
    const uint64_t serial = r.serial;
    const uint32_t epoch = r.epoch;
    auto ok = [&] { return r.serial == serial && r.epoch == epoch && r.state == State::Alive; };
    // Building is refused once the sequence plays, so the list is fixed here.
    std::vector<Child>& children = r.x->children;
    const size_t n = children.size();
    const double lo = std::min(from, to), hi = std::max(from, to);
    const bool up = to >= from;
    for (size_t step = 0; step < n; ++step) {
        const size_t j = up ? step : n - 1 - step;
        Child& c = children[j];
        if (c.serial == 0) {
            if (!callbacks || c.fired) continue;
            const bool due = loopForward ? c.start <= to + kStepTolerance : c.start >= to - kStepTolerance;
            if (!due) continue;
            c.fired = true;
            FireChild(i, j);
            if (!ok()) return false;
            continue;
        }
        const Rec* child = Find(c.index, c.serial);
        if (!child) continue;
        const double length = ChildLength(*child);
        if (c.start + length < lo - kStepTolerance || c.start > hi + kStepTolerance) continue;
        Render(c.index, std::clamp(to - c.start, 0.0, length), callbacks, increment);
        if (!ok()) return false;
    }
    return true;
}

bool TweenManager::FireChild(uint32_t seq, size_t child) {
    Rec& r = at(seq);
    if (!r.x->children[child].fn) return true;
    if (r.hasTarget && !r.target.GetObject()) return false;
    TweenCallback fn = std::move(r.x->children[child].fn);
    ++callbackDepth_;
    fn();
    --callbackDepth_;
    if (!r.x->children[child].fn) r.x->children[child].fn = std::move(fn);
    return true;
}

}  // namespace eng
