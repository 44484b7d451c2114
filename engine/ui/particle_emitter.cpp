/*
 * Draws each living particle as a square centred on its position in the widget's local space, and
 * restarts the simulation on enable if asked.
 */
#include "engine/ui/particle_emitter.h"

namespace engine::ui {

void ParticleEmitter::onEnable() {
    Widget::onEnable();
    if (m_PlayOnEnable)
        play();
}

void ParticleEmitter::play() {
    m_Sim.play();
}

void ParticleEmitter::draw(DrawContext& ctx) {
    const gfx::TexturePtr& texture = m_Texture ? m_Texture : gfx::Texture::white();
    for (const Particle& p : m_Sim.particles()) {
        float size = p.size(m_Sim.settings());
        // Size and alpha are derived from the particle's age at every draw, so nothing needs
        // storing between frames.
        gfx::Color tint = gfx::Color::white().withAlpha(p.alpha(m_Sim.settings()));
        gfx::Rect r = gfx::Rect::fromCenter(p.m_Position.x, p.m_Position.y, size, size);
        ctx.m_List.addQuad(
            ctx.m_Key, texture,
            gfx::Quad::rect(r, 0, 0, 1, 1, vertexColor(ctx, tint)).transformed(ctx.m_Transform), ctx.m_Clip);
    }
}

}  // namespace engine::ui
