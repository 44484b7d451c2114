/*
 * Draws a texture stretched over the widget's rectangle and can keep that rectangle in the
 * texture's proportions. Setting the texture, the ratio mode or the size ends in applyAspect,
 * which derives one side from the other.
 */
#include "engine/ui/texture_widget.h"

#include <cmath>

namespace engine::ui {

void TextureWidget::setTexture(gfx::TexturePtr texture) {
    if (texture == m_Texture)
        return;
    m_Texture = std::move(texture);
    applyAspect();
    markAsChanged();
}

void TextureWidget::setAspectRatio(AspectRatio aspect) {
    m_Aspect = aspect;
    applyAspect();
}

void TextureWidget::setSize(int w, int h) {
    Widget::setSize(w, h);
    applyAspect();
}

void TextureWidget::applyAspect() {
    // Without a texture, or with an empty one, the size stays as set; this also keeps zero out of
    // the divisions below.
    if (m_Aspect == AspectRatio::Free || !m_Texture || m_Texture->width() <= 0 || m_Texture->height() <= 0)
        return;
    float aspect = static_cast<float>(m_Texture->width()) / static_cast<float>(m_Texture->height());
    if (m_Aspect == AspectRatio::BasedOnWidth) {
        // Calls the base setSize, because the override would call applyAspect again without end. A
        // 200 x 100 texture has aspect 2, so width 300 gives height 150.
        Widget::setSize(width(), static_cast<int>(std::lround(static_cast<float>(width()) / aspect)));
    } else {
        Widget::setSize(static_cast<int>(std::lround(static_cast<float>(height()) * aspect)), height());
    }
}

Vec2 TextureWidget::nativeSize() const {
    if (!m_Texture)
        return {};
    return {static_cast<float>(m_Texture->width()), static_cast<float>(m_Texture->height())};
}

void TextureWidget::draw(DrawContext& ctx) {
    if (!m_Texture || width() <= 0 || height() <= 0)
        return;
    gfx::Quad quad = gfx::Quad::rect(toGfx(localRect()), 0, 0, 1, 1, vertexColor(ctx));
    ctx.m_List.addQuad(ctx.m_Key, m_Texture, quad.transformed(ctx.m_Transform), ctx.m_Clip);
}

}  // namespace engine::ui
