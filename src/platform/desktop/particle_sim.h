#pragma once
// The particles of one particle system, simulated by the backend from the
// system's state: it emits while the system plays (its rate, and its burst
// at each cycle start), restarts with each new Play, empties on Clear, and
// lets particles live out their lifetime after Stop. Particles leave the
// emitter in a cone around its up axis, slow down a little, and shrink and
// fade in the last part of their life. The simulation has its own random
// numbers, so drawing never changes the game's random sequence.
#include <cstdint>
#include <vector>

#include "platform/vec.h"

namespace eng::desktop {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
};

// What the simulation reads from a particle system each frame.
struct EmitterState {
    bool playing = false;  // emitting (playing and not paused)
    bool paused = false;   // frozen: nothing moves
    uint64_t playCount = 0;
    uint64_t clearCount = 0;
    float cycleTime = 0;   // seconds into the current cycle
    float emissionRate = 10;
    int burstCount = 0;
    int maxParticles = 1000;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    Vector3 position;      // the emitter in the world
    Vector3 up{0, 1, 0};   // its up axis (unit)
};

class ParticleSim {
public:
    explicit ParticleSim(uint32_t seed = 1);
    // Moves on by `dt` seconds of the system's time.
    void Step(const EmitterState& s, float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    // Alpha and size factors of a particle at its age (fade and shrink).
    static float FadeAt(const Particle& p);
    static float SizeAt(const Particle& p);

private:
    void Emit(const EmitterState& s, int count);
    float Random01();

    std::vector<Particle> particles_;
    uint32_t rng_;
    uint64_t playCount_ = 0;
    uint64_t clearCount_ = 0;
    float lastCycleTime_ = 0;
    double emitDebt_ = 0;  // fractional particles owed by the rate
    bool seen_ = false;
};

}  // namespace eng::desktop
