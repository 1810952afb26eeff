/*
 * Advances a list of particles from a snapshot of the emitter's state. A step first reacts to
 * counters that changed since the last one, then moves and removes old particles, and last emits
 * new ones, which therefore start at age 0 on the emitter. Play and clear requests are seen as
 * counter changes, so the remembered values must be updated with care.
 */
#include "platform/desktop/particle_sim.h"

#include <algorithm>
#include <cmath>

namespace eng::desktop {

namespace {
constexpr float kConeHalfAngle = 0.6f;  // radians
constexpr float kDrag = 0.6f;           // per second
constexpr float kFadeStart = 0.6f;      // of the lifetime
}  // namespace

// A state of 0 would make the xorshift generator return 0 for ever.
ParticleSim::ParticleSim(uint32_t seed) : rng_(seed ? seed : 1) {}

float ParticleSim::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng_ & 0xffffff) / 16777216.0f;
}

void ParticleSim::Emit(const EmitterState& s, int count) {
    const int room = std::max(0, s.maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    // A frame around the up axis for the cone.
    const Vector3 up = s.up.SqrMagnitude() > 1e-8f ? s.up.Normalized() : Vector3{0, 1, 0};
    // Crossing with y gives almost nothing when up is close to y, so x takes over there.
    const Vector3 side = std::fabs(up.y) < 0.9f ? Vector3::Cross(up, {0, 1, 0}).Normalized()
                                               : Vector3::Cross(up, {1, 0, 0}).Normalized();
    const Vector3 other = Vector3::Cross(up, side);
    for (int i = 0; i < count; ++i) {
        const float a = Random01() * 6.2831853f;
        // The square root spreads directions about evenly over the cone instead of crowding its
        // axis: 0.25 gives 0.5 * 0.6 = 0.3 radians.
        const float tilt = std::sqrt(Random01()) * kConeHalfAngle;
        const Vector3 dir = up * std::cos(tilt) + (side * std::cos(a) + other * std::sin(a)) * std::sin(tilt);
        Particle p;
        p.position = s.position;
        p.velocity = dir * (s.startSpeed * (0.75f + 0.5f * Random01()));
        p.lifetime = std::max(0.01f, s.startLifetime * (0.8f + 0.4f * Random01()));
        p.size = std::max(0.0f, s.startSize * (0.8f + 0.4f * Random01()));
        const float shade = 0.9f + 0.2f * Random01();
        p.color = {std::min(1.0f, s.startColor.r * shade), std::min(1.0f, s.startColor.g * shade),
                   std::min(1.0f, s.startColor.b * shade), s.startColor.a};
        particles_.push_back(p);
    }
}

void ParticleSim::Step(const EmitterState& s, float dt) {
    if (!seen_) {
        // Take the system as it is when first drawn: a cycle already under
        // way has had its burst.
        seen_ = true;
        clearCount_ = s.clearCount;
        if (s.playing) {
            playCount_ = s.playCount;
            if (s.cycleTime <= 1e-4f) Emit(s, s.burstCount);
        } else {
            playCount_ = s.playCount;
        }
        lastCycleTime_ = s.cycleTime;
    }
    // Handled before the pause check, so a paused system can still be emptied.
    if (s.clearCount != clearCount_) {
        clearCount_ = s.clearCount;
        particles_.clear();
        emitDebt_ = 0;
    }
    // Leaving here keeps the old play count and cycle time, so a Play made during the pause is
    // noticed on the next unpaused step.
    if (s.paused) return;
    // The negated test also catches NaN.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;

    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
        // The floor of 0 keeps a very long step from reversing the motion.
        p.velocity *= std::max(0.0f, 1 - kDrag * dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (s.playing) {
        const bool newPlay = s.playCount != playCount_;
        // Cycle time running backwards means that a new cycle has begun.
        const bool wrapped = s.cycleTime + 1e-4f < lastCycleTime_;
        if (newPlay || wrapped) {
            Emit(s, s.burstCount);
            if (newPlay) emitDebt_ = 0;
        }
        // At a rate of 10 and steps of 0.016 s the debt grows by 0.16; the seventh step reaches
        // 1.12, emits one particle and keeps 0.12. The whole part is taken off even when the
        // particle limit blocks the emission, so no backlog builds up.
        emitDebt_ += static_cast<double>(std::max(0.0f, s.emissionRate)) * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        Emit(s, n);
    } else {
        emitDebt_ = 0;
    }
    playCount_ = s.playCount;
    lastCycleTime_ = s.cycleTime;
}

float ParticleSim::FadeAt(const Particle& p) {
    const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    // Full alpha is reached at t = 0.05. From 0.6 on it falls in a line, so t = 0.8 gives 0.5.
    if (t <= kFadeStart) return std::min(1.0f, t * 20);  // a quick fade-in avoids popping
    return std::max(0.0f, 1 - (t - kFadeStart) / (1 - kFadeStart));
}

float ParticleSim::SizeAt(const Particle& p) {
    const float t = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1;
    // Shrinks evenly over the whole life, down to 60% of the starting size.
    return p.size * (1 - 0.4f * t);
}

}  // namespace eng::desktop
