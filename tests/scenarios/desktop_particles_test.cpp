// The particles the desktop backend simulates from a particle system's state.
#ifdef SR_HAVE_DESKTOP
#include <gtest/gtest.h>

#include "platform/desktop/particle_sim.h"

namespace {

using eng::desktop::EmitterState;
using eng::desktop::ParticleSim;

EmitterState Playing(int burst, float rate) {
    EmitterState s;
    s.playing = true;
    s.playCount = 1;
    s.burstCount = burst;
    s.emissionRate = rate;
    s.startLifetime = 1;
    s.startSpeed = 2;
    return s;
}

// Steps `seconds` at 60 frames a second, the cycle time running on.
void Advance(ParticleSim& sim, EmitterState& s, float seconds, float cycle = 100) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
        s.cycleTime += 1 / 60.0f;
        if (s.cycleTime >= cycle) s.cycleTime -= cycle;
        sim.Step(s, 1 / 60.0f);
    }
}

TEST(DesktopParticles, BurstsOnPlayAndEmitsAtItsRate) {
    ParticleSim sim;
    EmitterState s = Playing(12, 0);
    sim.Step(s, 0);
    EXPECT_EQ(sim.particles().size(), 12u);  // the burst of the first cycle

    ParticleSim steady;
    EmitterState r = Playing(0, 30);
    r.startLifetime = 10;
    steady.Step(r, 0);
    Advance(steady, r, 1);
    EXPECT_NEAR(static_cast<double>(steady.particles().size()), 30, 1);
}

TEST(DesktopParticles, EachCycleAndEachNewPlayBurstsAgain) {
    ParticleSim sim;
    EmitterState s = Playing(5, 0);
    s.startLifetime = 10;
    sim.Step(s, 0);
    Advance(sim, s, 2.5f, 1.0f);  // two cycle starts go by
    EXPECT_EQ(sim.particles().size(), 15u);
    s.playCount = 2;  // played again
    s.cycleTime = 0;
    sim.Step(s, 1 / 60.0f);
    EXPECT_EQ(sim.particles().size(), 20u);
}

TEST(DesktopParticles, StopLetsParticlesLiveOutAndClearEmpties) {
    ParticleSim sim;
    EmitterState s = Playing(10, 20);
    sim.Step(s, 0);
    s.playing = false;  // stopped: no more are made
    Advance(sim, s, 0.5f);
    EXPECT_EQ(sim.particles().size(), 10u);
    Advance(sim, s, 0.8f);  // past every lifetime (at most 1.2 s)
    EXPECT_TRUE(sim.particles().empty());

    ParticleSim cleared;
    EmitterState c = Playing(10, 0);
    cleared.Step(c, 0);
    c.clearCount = 1;
    cleared.Step(c, 1 / 60.0f);
    EXPECT_TRUE(cleared.particles().empty());
}

TEST(DesktopParticles, PausedSystemsFreezeAndTheCapHolds) {
    ParticleSim sim;
    EmitterState s = Playing(3, 0);
    sim.Step(s, 0);
    Advance(sim, s, 0.2f);
    const auto before = sim.particles();
    s.paused = true;
    Advance(sim, s, 0.5f);
    ASSERT_EQ(sim.particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(sim.particles()[i].position, before[i].position);

    ParticleSim capped;
    EmitterState m = Playing(500, 1000);
    m.maxParticles = 50;
    m.startLifetime = 10;
    capped.Step(m, 0);
    Advance(capped, m, 1);
    EXPECT_EQ(capped.particles().size(), 50u);
}

TEST(DesktopParticles, ParticlesLeaveAlongTheEmitterUpAxisAndFade) {
    ParticleSim sim;
    EmitterState s = Playing(40, 0);
    s.up = {1, 0, 0};  // turned on its side
    sim.Step(s, 0);
    Advance(sim, s, 0.1f);
    for (const auto& p : sim.particles()) EXPECT_GT(p.velocity.x, 0.5f * p.velocity.Magnitude());
    Advance(sim, s, 0.8f);  // into the last part of every lifetime (0.8 to 1.2 s)
    ASSERT_FALSE(sim.particles().empty());
    for (const auto& p : sim.particles()) EXPECT_LT(ParticleSim::FadeAt(p), 1.0f);
}

}  // namespace
#endif
