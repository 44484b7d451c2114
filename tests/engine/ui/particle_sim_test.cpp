/*
 * Checks the particle simulation by stepping it at a fixed 60 steps per second and looking at its
 * live particles and state flags. Emission and playing are separate states: emission ends with the
 * duration or stop(), while playing lasts until no particle is left. Tests begin from settings()
 * and change what they need.
 */
#include "engine/ui/particle_sim.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

ParticleSettings settings() {
    ParticleSettings s;
    s.m_Duration = 1.0f;
    s.m_EmissionRate = 30.0f;
    // Equal limits take the randomness out of the lifetime, so the live counts can be worked out:
    // 30 per second living 0.5 s levels off near 15.
    s.m_LifeMin = s.m_LifeMax = 0.5f;
    return s;
}

void run(ParticleSim& sim, float seconds) {
    // Adding 0.5 rounds to the nearest step, so a product just under a whole number does not lose
    // one.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
        sim.step(1.0f / 60.0f);
}

TEST(ParticleSim, EmitsAtItsRateForItsDurationThenStopsWhenTheLastDies) {
    ParticleSim sim(settings());
    EXPECT_FALSE(sim.isPlaying());
    sim.play();
    run(sim, 0.4f);
    // 30 per second for 0.4 s gives 12, and none has reached its 0.5 s life yet.
    EXPECT_NEAR(static_cast<int>(sim.particles().size()), 12, 1);
    run(sim, 0.6f);
    EXPECT_FALSE(sim.isEmitting());
    EXPECT_TRUE(sim.isPlaying());  // the last particles still live
    // Longer than one lifetime, so even a particle born at the very end is gone.
    run(sim, 0.6f);
    EXPECT_FALSE(sim.isPlaying());
}

TEST(ParticleSim, LoopingKeepsEmitting) {
    ParticleSettings s = settings();
    s.m_Looping = true;
    s.m_Burst = 3;
    ParticleSim sim(s);
    sim.play();
    // The burst appears in play() itself, before any step.
    EXPECT_EQ(sim.particles().size(), 3u);
    run(sim, 5.0f);
    EXPECT_TRUE(sim.isEmitting());
    EXPECT_GT(sim.particles().size(), 10u);
}

TEST(ParticleSim, TheSameSeedRepeatsExactlyAndAnotherDiffers) {
    auto positions = [](uint32_t seed) {
        ParticleSettings s = settings();
        s.m_Seed = seed;
        ParticleSim sim(s);
        sim.play();
        run(sim, 0.3f);
        std::vector<float> out;
        for (const Particle& p : sim.particles())
            out.push_back(p.m_Position.x);
        return out;
    };
    // Compared exactly, without a tolerance, since the same seed must repeat the same arithmetic.
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST(ParticleSim, RespectsTheParticleCapAndStop) {
    ParticleSettings s = settings();
    s.m_EmissionRate = 10000.0f;
    s.m_MaxParticles = 50;
    ParticleSim sim(s);
    sim.play();
    // Without the cap, 0.1 s at this rate would emit about 1000.
    run(sim, 0.1f);
    EXPECT_EQ(sim.particles().size(), 50u);
    sim.stop();
    EXPECT_FALSE(sim.isEmitting());
    sim.clear();
    EXPECT_FALSE(sim.isPlaying());
}

TEST(ParticleSim, SizeAndAlphaFollowTheAge) {
    ParticleSettings s;
    s.m_SizeStart = 10, s.m_SizeEnd = 30, s.m_AlphaStart = 1, s.m_AlphaEnd = 0;
    Particle p;
    p.m_Life = 2.0f;
    // Half of the life has passed, so both values lie midway: 10 + 20 * 0.5 = 20, and 1 - 0.5 =
    // 0.5.
    p.m_Age = 1.0f;
    EXPECT_FLOAT_EQ(p.size(s), 20.0f);
    EXPECT_FLOAT_EQ(p.alpha(s), 0.5f);
}

}  // namespace
}  // namespace engine::ui
