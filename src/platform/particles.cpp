/*
 * Advances the playing state of particle effects by frame time and signals restarts and clears to
 * the renderer through counters. Each system lists itself on construction and delists itself on
 * destruction, and StepAll walks that list. Play, Stop and Clear fan out over the subtree to the
 * Self methods, while Pause acts on its own system alone.
 */
#include "platform/particles.h"

#include <cmath>
#include <vector>

#include "platform/media.h"
#include "platform/registry.h"
#include "platform/scheduler.h"
#include "platform/world.h"

namespace eng {

using Systems = detail::LiveList<ParticleSystem>;

ParticleSystem::ParticleSystem() { Systems::Add(this); }
ParticleSystem::~ParticleSystem() { Systems::Remove(this); }

void ParticleSystem::PlaySelf() {
    if (!isActiveAndEnabled()) return;  // an inactive effect shows nothing
    // Resuming leaves time_ and playCount_ as they are, so the renderer sees the same cycle go on.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    // Lets StepAll skip the starting frame: a cycle begun in frame 10 first gains time in frame
    // 11.
    startFrame_ = gameObject() ? world().time().frameCount : 0;
    ++playCount_;
}

void ParticleSystem::StopSelf() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

// This system and, with children, every system of its active subtree.
template <class F>
static void ForSubtree(ParticleSystem& root, bool withChildren, F&& f) {
    // From an inactive root GetComponentsInChildren returns nothing, so the call goes to the root
    // alone: Stop and Clear still work there, and PlaySelf refuses.
    if (!withChildren || !root.gameObject()->activeInHierarchy()) {
        f(root);
        return;
    }
    for (ParticleSystem* p : root.gameObject()->GetComponentsInChildren<ParticleSystem>()) f(*p);
}

void ParticleSystem::Play() { Play(true); }
void ParticleSystem::Play(bool withChildren) { ForSubtree(*this, withChildren, [](ParticleSystem& p) { p.PlaySelf(); }); }
void ParticleSystem::Stop() { Stop(true); }
void ParticleSystem::Stop(bool withChildren) { ForSubtree(*this, withChildren, [](ParticleSystem& p) { p.StopSelf(); }); }
void ParticleSystem::Clear() { Clear(true); }
void ParticleSystem::Clear(bool withChildren) { ForSubtree(*this, withChildren, [](ParticleSystem& p) { p.ClearSelf(); }); }

void ParticleSystem::Pause() {
    // Set only while playing, and StopSelf clears both flags, so a paused system always has a
    // cycle to resume.
    if (playing_) paused_ = true;
}

void ParticleSystem::VisitFields(FieldVisitor& v) {
    eng::Field(v, "loop", loop_);
    eng::Field(v, "duration", duration_);
    eng::Field(v, "playOnAwake", playOnAwake_);
    eng::Field(v, "startColor", startColor_);
    eng::Field(v, "startLifetime", startLifetime_);
    eng::Field(v, "startSpeed", startSpeed_);
    eng::Field(v, "startSize", startSize_);
    eng::Field(v, "emissionRate", emissionRate_);
    eng::Field(v, "burstCount", burstCount_);
    eng::Field(v, "maxParticles", maxParticles_);
    eng::Field(v, "unscaledTime", unscaledTime_);
}

void ParticleSystem::CheckRules(RuleChecker& r) const {
    r.Require(duration_ > 0, "duration", "must be above 0");
    r.Require(startLifetime_ >= 0, "startLifetime", "must not be negative");
    r.Require(startSize_ >= 0, "startSize", "must not be negative");
    r.Require(emissionRate_ >= 0, "emissionRate", "must not be negative");
    r.Require(burstCount_ >= 0, "burstCount", "must not be negative");
    r.Require(maxParticles_ >= 0, "maxParticles", "must not be negative");
}

void ParticleSystem::OnEnable() {
    if (playOnAwake_) PlaySelf();
}

void ParticleSystem::OnDisable() {
    StopSelf();
    ClearSelf();
}

void ParticleSystem::Declare(ComponentType<ParticleSystem>& t) {
    using P = ParticleSystem;
    // The casts pick the overloads without arguments, which include the children.
    t.Op("Play", static_cast<void (P::*)()>(&P::Play))
        .Op("Stop", static_cast<void (P::*)()>(&P::Stop))
        .Op("Clear", static_cast<void (P::*)()>(&P::Clear));
}

void ParticleSystem::StepAll(World& world) {
    static std::vector<Ref<ParticleSystem>> snapshot;
    Systems::Collect(world, snapshot);
    const Time& t = world.time();
    for (auto& ref : snapshot) {
        ParticleSystem* p = ref.get();
        if (!p || !p->playing_ || p->paused_ || !p->isActiveAndEnabled()) continue;
        if (p->startFrame_ == t.frameCount) continue;  // the frame it started in does not count
        p->time_ += p->unscaledTime_ ? t.unscaledDeltaTime : t.deltaTime;
        const double d = p->duration_;
        // The tolerance ends a cycle that rounding left a hair short of its duration, instead of
        // one frame late.
        if (p->time_ + kStepTolerance < d) continue;
        // A duration of 0, which SetDuration allows, stops even a looping system and never reaches
        // fmod as a divisor.
        if (!p->loop_ || d <= 0) {
            p->StopSelf();
        } else {
            // Carrying the overshoot over keeps loops from drifting: with a duration of 5, a time
            // of 5.02 becomes 0.02. A time just under 5, let in by the tolerance, passes through
            // fmod unchanged and is set to 0 below.
            p->time_ = std::fmod(p->time_, d);
            if (d - p->time_ < kStepTolerance) p->time_ = 0;
        }
    }
}

}  // namespace eng
