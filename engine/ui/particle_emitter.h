#pragma once
// A particle emitter drawn as a widget in its panel's order: textured (or plain) squares from a seeded
// simulation, played on enable if asked, advanced by the toolkit step with the scaled frame time.
#include "engine/gfx/texture.h"
#include "engine/ui/particle_sim.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class ParticleEmitter : public Widget {
    ENGINE_COMPONENT_NAMED(ParticleEmitter, Widget, "engine::ui::ParticleEmitter")
public:
    ParticleSettings& settings() { return m_Sim.settings(); }
    void setTexture(gfx::TexturePtr texture) { m_Texture = std::move(texture); }
    void setPlayOnEnable(bool play) { m_PlayOnEnable = play; }

    void play();
    void stop() { m_Sim.stop(); }
    bool isPlaying() const { return m_Sim.isPlaying(); }
    const ParticleSim& simulation() const { return m_Sim; }

    void advance(float dt) { m_Sim.step(dt); }
    void draw(DrawContext& context) override;

protected:
    void onEnable() override;

private:
    ParticleSim m_Sim;
    gfx::TexturePtr m_Texture;
    bool m_PlayOnEnable = true;
};

}  // namespace engine::ui
