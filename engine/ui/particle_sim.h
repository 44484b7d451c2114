#pragma once
// The simulation behind particle emitters: particles born at an emission rate for a duration (or for ever
// when looping), moving with gravity, fading and resizing over their life. Seeded, so a run repeats exactly.
#include <cstdint>
#include <vector>

#include "engine/ui/geometry.h"

namespace engine::ui {

struct ParticleSettings {
    float m_Duration = 1.0f;  // seconds of emission per cycle
    bool m_Looping = false;
    float m_EmissionRate = 10.0f;  // particles per second
    int m_Burst = 0;               // particles born at the start of each cycle
    int m_MaxParticles = 200;
    float m_LifeMin = 0.5f, m_LifeMax = 1.0f;
    float m_SpeedMin = 50.0f, m_SpeedMax = 100.0f;  // virtual units per second
    float m_AngleMin = 0.0f, m_AngleMax = 360.0f;   // degrees, 0 = right, 90 = up
    float m_SpawnRadius = 0.0f;
    Vec2 m_Gravity{0.0f, 0.0f};
    float m_SizeStart = 16.0f, m_SizeEnd = 16.0f;
    float m_AlphaStart = 1.0f, m_AlphaEnd = 0.0f;
    uint32_t m_Seed = 1;
};

struct Particle {
    Vec2 m_Position;
    Vec2 m_Velocity;
    float m_Age = 0.0f;
    float m_Life = 1.0f;
    float size(const ParticleSettings& s) const;
    float alpha(const ParticleSettings& s) const;
};

class ParticleSim {
public:
    explicit ParticleSim(ParticleSettings settings = {}) : m_Settings(settings) {}

    // Starts a new cycle from nothing, with the random source reseeded.
    void play();
    // Stops emitting; living particles finish their lives.
    void stop();
    void clear();
    void step(float dt);

    // True while emitting or while particles are alive.
    bool isPlaying() const { return m_Emitting || !m_Particles.empty(); }
    bool isEmitting() const { return m_Emitting; }
    const std::vector<Particle>& particles() const { return m_Particles; }
    ParticleSettings& settings() { return m_Settings; }
    const ParticleSettings& settings() const { return m_Settings; }

private:
    float random01();
    void spawn();

    ParticleSettings m_Settings;
    std::vector<Particle> m_Particles;
    uint64_t m_RandomState = 0;
    float m_CycleTime = 0.0f;
    float m_EmitCarry = 0.0f;
    bool m_Emitting = false;
};

}  // namespace engine::ui
