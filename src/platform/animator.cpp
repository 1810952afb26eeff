/*
 * Runs keyframed state machines. StepAll steps each active animator of a world; Step picks a
 * starting state if there is none, moves time_ on, fires the events passed, tries one transition
 * and samples last, so that the pose belongs to the state reached. Play, transitions and the
 * starting state all go through Enter, which raises entries_ so that FireEvents notices a switch
 * made by a handler. The cache targets_ is indexed like the states and their tracks and must be
 * cleared when those change.
 */
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/media.h"
#include "platform/registry.h"
#include "platform/scheduler.h"
#include "platform/world.h"

namespace eng {

using Animators = detail::LiveList<Animator>;

namespace {

// Passes a huge frame may cover in a short looping state before the older
// ones are skipped: events fire at most this many times per frame.
constexpr int kMaxPassesPerFrame = 64;

bool AnyState(const std::string& from) { return from.empty() || from == "*"; }

// Keys must be non-empty and in time order, as front and back need a key and upper_bound is a
// binary search. Past the two early returns t lies strictly inside the range, so hi has a key
// before it. Keys at 0 and 0.5 with t at 0.125 give f = 0.25.
Vector3 SampleKeys(const std::vector<AnimKey>& keys, double t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](double x, const AnimKey& k) { return x < k.time; });
    auto lo = hi - 1;
    const double span = hi->time - lo->time;
    const float f = span > 0 ? static_cast<float>((t - lo->time) / span) : 1.0f;
    return Vector3::Lerp(lo->value, hi->value, f);
}

}  // namespace

Animator::Animator() { Animators::Add(this); }
Animator::~Animator() { Animators::Remove(this); }

bool Animator::Has(const std::vector<Param>& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(), [&](const Param& p) { return p.name == name; });
}

// A trigger is set by being in the list, so setting it twice before a transition uses it counts
// once.
void Animator::SetTrigger(const std::string& name) {
    if (!Has(triggers_, name)) triggers_.push_back({name, true});
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase_if(triggers_, [&](const Param& p) { return p.name == name; });
}

bool Animator::GetTrigger(std::string_view name) const { return Has(triggers_, name); }

void Animator::SetBool(std::string_view name, bool value) {
    for (Param& p : bools_)
        if (p.name == name) {
            p.value = value;
            return;
        }
    bools_.push_back({std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const {
    for (const Param& p : bools_)
        if (p.name == name) return p.value;
    return false;
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Play(const std::string& stateName) {
    int s = FindState(stateName);
    if (s < 0) {
        log::Warning("Animator.Play: no state \"" + stateName + "\" on " + gameObject()->Path());
        return;
    }
    Enter(s);
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    const AnimState& s = states_[static_cast<size_t>(current_)];
    if (s.duration <= 0) return 1;
    return static_cast<float>(time_ / s.duration);
}

void Animator::SetController(std::vector<AnimState> states, std::vector<AnimTransition> transitions,
                             std::string defaultState) {
    states_ = std::move(states);
    transitions_ = std::move(transitions);
    defaultState_ = std::move(defaultState);
    // The cache is indexed by the old states. With current_ at -1 the next Step enters the default
    // state, and the raised entries_ stops an event pass that is under way. Triggers and bools are
    // kept.
    targets_.clear();
    current_ = -1;
    time_ = 0;
    ++entries_;
}

void Animator::Enter(int state) {
    current_ = state;
    time_ = 0;
    enteredFrame_ = gameObject() ? world().time().frameCount : 0;
    enteredThisStep_ = true;  // its events at time 0 are still to fire
    ++entries_;
}

// Fires the events of the current state whose time lies in (from, to], or in
// [from, to] with includeStart, in time order. An event that switches the
// state, changes the controller or takes the animator away ends the pass.
void Animator::FireEvents(double from, double to, bool includeStart) {
    const AnimState& s = states_[static_cast<size_t>(current_)];
    if (s.events.empty()) return;
    // A plain window begins just past from because the previous one already reached that far, so
    // consecutive windows meet without firing an event twice or missing it. With includeStart the
    // bound lies below from, so an event exactly there is taken.
    const double lo = includeStart ? from - 2 * kStepTolerance : from + kStepTolerance;
    const double hi = to + kStepTolerance;
    // Every pass of the state that the window touches, oldest first.
    struct Due {
        double at;
        size_t index;
    };
    std::vector<Due> due;
    const double d = s.duration;
    if (s.loop && d > 0) {
        // Pass k begins at k * d. With d = 1, from = 0.9 and to = 1.3, passes 0 to 2 are examined
        // and an event at 0.25 is due at 1.25. The extra pass is needed because hi can reach just
        // over a boundary, to an event at time 0 of the next pass.
        long long first = static_cast<long long>(std::floor(from / d));
        long long last = static_cast<long long>(std::floor(to / d)) + 1;
        first = std::max(first, last - kMaxPassesPerFrame);
        for (long long k = first; k <= last; ++k)
            for (size_t i = 0; i < s.events.size(); ++i) {
                double at = static_cast<double>(k) * d + s.events[i].time;
                if (at > lo && at <= hi) due.push_back({at, i});
            }
    } else {
        for (size_t i = 0; i < s.events.size(); ++i) {
            double at = s.events[i].time;
            if (at > lo && at <= hi) due.push_back({at, i});
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    Ref<Animator> self(this);
    // Enter and SetController both raise entries_, so a changed count after a call means the
    // remaining due entries belong to a state that was left. Entering the same state again counts
    // too.
    const uint64_t entries = entries_;
    const int state = current_;
    for (const Due& e : due) {
        // Copy: the handler may rebuild the controller.
        Call call = states_[static_cast<size_t>(state)].events[e.index].call;
        call.Invoke();
        if (!self || entries_ != entries) return;
    }
}

bool Animator::TryTransition() {
    const AnimState& s = states_[static_cast<size_t>(current_)];
    // In a looping state time_ is never wrapped, so this stays true from the end of the first pass
    // on.
    const bool atEnd = time_ + kStepTolerance >= s.duration;
    for (const AnimTransition& tr : transitions_) {
        if (!AnyState(tr.from) && tr.from != s.name) continue;
        if (tr.trigger.empty() && tr.boolName.empty() && !tr.atEnd) continue;
        int to = FindState(tr.to);
        if (to < 0) continue;
        if (to == current_ && tr.trigger.empty()) continue;
        if (!tr.trigger.empty() && !GetTrigger(tr.trigger)) continue;
        if (!tr.boolName.empty() && GetBool(tr.boolName) != tr.boolValue) continue;
        if (tr.atEnd && !atEnd) continue;
        // The trigger is used up only after every condition has held; a transition that fails one
        // leaves it set for those later in the list.
        if (!tr.trigger.empty()) ResetTrigger(tr.trigger);
        Enter(to);
        return true;
    }
    return false;
}

// Finds a track's object by path and remembers it. If the remembered object is gone, the path is
// searched again; a path that finds nothing is not remembered, so it is searched at each sample.
Transform* Animator::Target(size_t stateIndex, size_t trackIndex) {
    if (targets_.size() != states_.size()) targets_.assign(states_.size(), {});
    auto& refs = targets_[stateIndex];
    const auto& tracks = states_[stateIndex].tracks;
    if (refs.size() != tracks.size()) refs.assign(tracks.size(), {});
    Ref<GameObject>& ref = refs[trackIndex];
    if (GameObject* g = ref.get()) return &g->transform();
    const std::string& path = tracks[trackIndex].path;
    Transform* t = path.empty() || path == "." ? &transform() : transform().Find(path);
    if (t) ref = t->gameObject();
    return t;
}

void Animator::Sample() {
    const size_t si = static_cast<size_t>(current_);
    const AnimState& s = states_[si];
    double t = time_;
    // A looping state at time 2.25 with duration 1 is sampled at 0.25. A state that does not loop
    // needs no limit here, as Step holds its time at the duration.
    if (s.duration <= 0) t = 0;
    else if (s.loop) t = std::fmod(time_, static_cast<double>(s.duration));
    for (size_t i = 0; i < s.tracks.size(); ++i) {
        const AnimTrack& track = s.tracks[i];
        if (track.position.empty() && track.rotation.empty() && track.scale.empty()) continue;
        Transform* target = Target(si, i);
        if (!target) continue;
        if (!track.position.empty()) target->SetLocalPosition(SampleKeys(track.position, t));
        if (!track.rotation.empty()) target->SetLocalRotation(math::Euler(SampleKeys(track.rotation, t)));
        if (!track.scale.empty()) target->SetLocalScale(SampleKeys(track.scale, t));
    }
}

void Animator::Step(double dt, uint64_t frame) {
    if (states_.empty()) return;
    Ref<Animator> self(this);
    // Event handlers may take the animator away, switch it off or replace
    // its controller; each phase checks before it goes on.
    auto stillHere = [&] {
        return self && isActiveAndEnabled() && current_ >= 0 && current_ < static_cast<int>(states_.size());
    };
    // This also covers an index left over from a longer state list. An unknown default name falls
    // back to the first state.
    if (current_ < 0 || current_ >= static_cast<int>(states_.size())) {
        int d = defaultState_.empty() ? 0 : FindState(defaultState_);
        Enter(d < 0 ? 0 : d);
    } else if (enteredFrame_ != frame) {
        const AnimState& s = states_[static_cast<size_t>(current_)];
        const double before = time_;
        time_ += dt * std::max(0.0f, speed_) * std::max(0.0f, s.speed);
        // Holding the time at the duration shows the last keys exactly and gives later frames an
        // empty event window, so an event at the end fires once per entry.
        if (!s.loop && time_ + kStepTolerance >= s.duration) time_ = std::max(0.0f, s.duration);
        // A state whose opening events are still due skips this window, because the loop below
        // fires everything from 0 up to the new time; doing both would fire events twice.
        if (!enteredThisStep_) {
            FireEvents(before, time_, false);
            if (!stillHere()) return;
        }
    }
    // A state entered since the last frame fires its events from time 0.
    for (int guard = 0; enteredThisStep_ && guard < 4; ++guard) {
        enteredThisStep_ = false;
        FireEvents(0, time_, true);  // may enter yet another state
        if (!stillHere()) return;
    }
    if (TryTransition()) {
        // Cleared before the events fire, so that if a handler enters yet another state, the flag
        // it raises survives and that state's opening events run on the next frame.
        enteredThisStep_ = false;
        FireEvents(0, 0, true);
        if (!stillHere()) return;
    }
    Sample();
}

void Animator::VisitFields(FieldVisitor& v) {
    eng::Field(v, "defaultState", defaultState_);
    eng::Field(v, "speed", speed_);
    eng::Field(v, "unscaledTime", unscaledTime_);
    eng::Field(v, "states", states_);
    eng::Field(v, "transitions", transitions_);
    targets_.clear();
}

void Animator::CheckRules(RuleChecker& r) const {
    auto at = [](const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; };
    for (size_t i = 0; i < states_.size(); ++i) {
        const AnimState& s = states_[i];
        const std::string where = at("states", i);
        r.Require(!s.name.empty(), where + ".name", "a state needs a name");
        // FindState returns the first match, so a later state with the same name could never be
        // reached by name.
        for (size_t j = 0; j < i; ++j)
            if (!s.name.empty() && states_[j].name == s.name)
                r.Fail(where + ".name", "the name \"" + s.name + "\" is already used by " + at("states", j));
        r.Require(s.duration > 0, where + ".duration", "must be above 0");
        r.Require(s.speed >= 0, where + ".speed", "must not be negative");
        for (size_t k = 0; k < s.tracks.size(); ++k) {
            const AnimTrack& tr = s.tracks[k];
            const std::string tw = where + "." + at("tracks", k);
            auto checkKeys = [&](const std::vector<AnimKey>& keys, const char* name) {
                for (size_t n = 0; n < keys.size(); ++n) {
                    if (keys[n].time < 0 || keys[n].time > s.duration + kStepTolerance)
                        r.Fail(tw + "." + at(name, n) + ".time", "must lie within the state's duration");
                    // SampleKeys needs this order for its binary search; equal times are allowed
                    // and make the value jump.
                    if (n > 0 && keys[n].time < keys[n - 1].time)
                        r.Fail(tw + "." + at(name, n) + ".time", "keys must be in time order");
                }
            };
            checkKeys(tr.position, "position");
            checkKeys(tr.rotation, "rotation");
            checkKeys(tr.scale, "scale");
        }
        for (size_t k = 0; k < s.events.size(); ++k)
            if (s.events[k].time < 0 || s.events[k].time > s.duration + kStepTolerance)
                r.Fail(where + "." + at("events", k) + ".time", "must lie within the state's duration");
    }
    r.Require(defaultState_.empty() || FindState(defaultState_) >= 0, "defaultState",
              "no state named \"" + defaultState_ + "\"");
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const AnimTransition& tr = transitions_[i];
        const std::string where = at("transitions", i);
        r.Require(AnyState(tr.from) || FindState(tr.from) >= 0, where + ".from", "no state named \"" + tr.from + "\"");
        r.Require(FindState(tr.to) >= 0, where + ".to", "no state named \"" + tr.to + "\"");
        r.Require(!tr.trigger.empty() || !tr.boolName.empty() || tr.atEnd, where,
                  "needs a condition: a trigger, a bool or atEnd");
    }
}

void Animator::Declare(ComponentType<Animator>& t) {
    t.Op("SetTrigger", &Animator::SetTrigger).Op("ResetTrigger", &Animator::ResetTrigger).Op("Play", &Animator::Play);
}

void Animator::StepAll(World& world) {
    // Handlers run during the loop can create or destroy animators, so it walks references
    // collected beforehand: one that is gone reads as null, and one created meanwhile is not in
    // the list.
    std::vector<Ref<Animator>> snapshot;
    Animators::Collect(world, snapshot);
    const Time& t = world.time();
    for (auto& ref : snapshot) {
        Animator* a = ref.get();
        if (!a || a->destroyPending() || !a->isActiveAndEnabled()) continue;
        a->Step(a->unscaledTime_ ? t.unscaledDeltaTime : t.deltaTime, t.frameCount);
    }
}

}  // namespace eng
