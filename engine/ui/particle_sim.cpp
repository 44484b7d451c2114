/*
 * Simulates particles from a seeded generator. Playing resets particles, generator and timers and
 * fires the first burst; each step then moves and retires the living before it emits, so newborn
 * particles first move on the following step. All randomness comes from one sequence, so adding or
 * reordering draws in spawn changes the later particles of a seeded run.
 */
#include "engine/ui/particle_sim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui {

float Particle::size(const ParticleSettings& s) const {
    // A life of zero counts as finished, which avoids dividing by zero.
    float t = m_Life > 0.0f ? std::clamp(m_Age / m_Life, 0.0f, 1.0f) : 1.0f;
    return s.m_SizeStart + (s.m_SizeEnd - s.m_SizeStart) * t;
}

float Particle::alpha(const ParticleSettings& s) const {
    float t = m_Life > 0.0f ? std::clamp(m_Age / m_Life, 0.0f, 1.0f) : 1.0f;
    return s.m_AlphaStart + (s.m_AlphaEnd - s.m_AlphaStart) * t;
}

// PCG32: small, fast and the same on every platform (standard distributions are not).
float ParticleSim::random01() {
    uint64_t old = m_RandomState;
    m_RandomState = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the shift at 0 when rot is 0; shifting a 32-bit value by 32 is undefined.
    uint32_t value = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    // A float holds 24 bits exactly, so the result stays below 1.
    return static_cast<float>(value >> 8) / static_cast<float>(1u << 24);
}

void ParticleSim::play() {
    m_Particles.clear();
    m_RandomState = 0x853c49e6748fea9bULL ^ (static_cast<uint64_t>(m_Settings.m_Seed) << 1);
    m_CycleTime = 0.0f;
    m_EmitCarry = 0.0f;
    m_Emitting = true;
    for (int i = 0; i < m_Settings.m_Burst; ++i)
        spawn();
}

void ParticleSim::stop() {
    m_Emitting = false;
}

void ParticleSim::clear() {
    m_Emitting = false;
    m_Particles.clear();
}

void ParticleSim::spawn() {
    // Returning before the first draw means a particle refused by the cap uses up no random
    // numbers.
    if (static_cast<int>(m_Particles.size()) >= m_Settings.m_MaxParticles)
        return;
    const ParticleSettings& s = m_Settings;
    auto between = [this](float a, float b) { return a + (b - a) * random01(); };
    float angle = between(s.m_AngleMin, s.m_AngleMax) * std::numbers::pi_v<float> / 180.0f;
    float speed = between(s.m_SpeedMin, s.m_SpeedMax);
    Particle p;
    if (s.m_SpawnRadius > 0.0f) {
        float a = random01() * 2.0f * std::numbers::pi_v<float>;
        // The square root spreads births evenly over the disc; a plain random radius would crowd
        // the centre.
        float r = s.m_SpawnRadius * std::sqrt(random01());
        p.m_Position = {r * std::cos(a), r * std::sin(a)};
    }
    p.m_Velocity = {speed * std::cos(angle), speed * std::sin(angle)};
    p.m_Life = std::max(0.001f, between(s.m_LifeMin, s.m_LifeMax));
    m_Particles.push_back(p);
}

void ParticleSim::step(float dt) {
    if (dt <= 0.0f)
        return;
    for (Particle& p : m_Particles) {
        p.m_Age += dt;
        p.m_Velocity = p.m_Velocity + m_Settings.m_Gravity * dt;
        p.m_Position = p.m_Position + p.m_Velocity * dt;
    }
    std::erase_if(m_Particles, [](const Particle& p) { return p.m_Age >= p.m_Life; });
    if (!m_Emitting)
        return;

    float remaining = dt;
    // A long step is cut at cycle ends: 2.5 s with a looping 1 s duration runs as slices of 1, 1
    // and 0.5.
    while (remaining > 0.0f && m_Emitting) {
        float left = m_Settings.m_Duration - m_CycleTime;
        float slice = std::min(remaining, std::max(left, 0.0f));
        // Fractions carry over: 0.25 s at rate 10 adds 2.5, giving two births and leaving 0.5.
        m_EmitCarry += slice * std::max(0.0f, m_Settings.m_EmissionRate);
        while (m_EmitCarry >= 1.0f) {
            m_EmitCarry -= 1.0f;
            spawn();
        }
        m_CycleTime += slice;
        remaining -= slice;
        // The tolerance closes a cycle whose summed slices fall just short through rounding.
        if (m_CycleTime >= m_Settings.m_Duration - 1e-5f) {
            if (!m_Settings.m_Looping) {
                m_Emitting = false;
            } else {
                m_CycleTime = 0.0f;
                for (int i = 0; i < m_Settings.m_Burst; ++i)
                    spawn();
                // With no duration each slice is 0 and remaining would never shrink, so one burst
                // per step is all that happens.
                if (m_Settings.m_Duration <= 0.0f)
                    break;
            }
        }
    }
}

}  // namespace engine::ui
