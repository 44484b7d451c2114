/*
 * Draws one atlas rectangle in two stages: rebuild turns rectangle, type, fill and widget size
 * into cached local quads, and draw tints and places them. The setters return early when nothing
 * would differ and otherwise mark the widget as changed. m_Rect belongs to the current pair of
 * atlas and name, so a change of either goes through resolve.
 */
#include "engine/ui/sprite.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine::ui {

void Sprite::setAtlas(gfx::AtlasPtr atlas) {
    if (atlas == m_Atlas)
        return;
    m_Atlas = std::move(atlas);
    resolve();
}

void Sprite::setSpriteName(std::string_view name) {
    // A name that has not resolved yet is looked up again even if it is the same, so a repeated
    // call can succeed later.
    if (name == m_SpriteName && (m_Rect || name.empty()))
        return;
    m_SpriteName.assign(name);
    resolve();
}

void Sprite::resolve() {
    // Cleared before the lookup, so an empty name or a missing atlas leaves no pointer from the
    // previous atlas behind.
    m_Rect = nullptr;
    if (!m_SpriteName.empty()) {
        if (m_Atlas) {
            m_Rect = m_Atlas->find(m_SpriteName);  // the atlas logs an unknown name
        } else {
            // Setting the name before the atlas logs this, yet still works: setAtlas resolves the
            // stored name again.
            logWarning("ui: sprite '" + m_SpriteName + "' on " + gameObject().name() + " has no atlas");
        }
    }
    markAsChanged();
}

const gfx::SpriteRect* Sprite::spriteRect() const {
    return m_Rect;
}

void Sprite::setSpriteType(SpriteType type) {
    if (type == m_Type)
        return;
    m_Type = type;
    markAsChanged();
}

void Sprite::setFillAmount(float fill) {
    // Clamped before the comparison, so 1.5 on a full sprite is no change and causes no rebuild.
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill == m_Fill)
        return;
    m_Fill = fill;
    markAsChanged();
}

Vec2 Sprite::nativeSize() const {
    if (!m_Rect)
        return {};
    return {static_cast<float>(m_Rect->m_Width), static_cast<float>(m_Rect->m_Height)};
}

void Sprite::rebuild() {
    // Emptied before the checks, so a sprite that lost its rectangle or texture draws nothing
    // instead of its old quads.
    m_Quads.clear();
    if (!m_Rect || !m_Atlas || !m_Atlas->texture())
        return;
    SpriteSource source;
    source.m_X = static_cast<float>(m_Rect->m_X);
    source.m_Y = static_cast<float>(m_Rect->m_Y);
    source.m_Width = static_cast<float>(m_Rect->m_Width);
    source.m_Height = static_cast<float>(m_Rect->m_Height);
    // The order must follow the SpriteBorders fields: left, bottom, right, top.
    source.m_Borders = {static_cast<float>(m_Rect->m_Left), static_cast<float>(m_Rect->m_Bottom),
                        static_cast<float>(m_Rect->m_Right), static_cast<float>(m_Rect->m_Top)};
    source.m_TextureWidth = m_Atlas->texture()->width();
    source.m_TextureHeight = m_Atlas->texture()->height();
    m_Quads = spriteQuads(source, m_Type, localRect(), m_Fill);
}

void Sprite::draw(DrawContext& ctx) {
    if (m_Quads.empty())
        return;
    gfx::Color32 c = vertexColor(ctx);
    for (const TexturedQuad& q : m_Quads) {
        gfx::Quad quad = gfx::Quad::rect(toGfx(q.m_Rect), q.m_U0, q.m_V0, q.m_U1, q.m_V1, c);
        // The transform is applied to a copy at each draw, so the cached quads stay valid when
        // only the widget's placement changes.
        ctx.m_List.addQuad(ctx.m_Key, m_Atlas->texture(), quad.transformed(ctx.m_Transform), ctx.m_Clip);
    }
}

}  // namespace engine::ui
