#include "engine/ui/sprite_geometry.h"

#include <algorithm>

namespace engine::ui {
namespace {

TexturedQuad quadFor(const Rect& r, const SpriteSource& s, float px0, float py0, float px1, float py1) {
    float tw = static_cast<float>(std::max(1, s.m_TextureWidth));
    float th = static_cast<float>(std::max(1, s.m_TextureHeight));
    return TexturedQuad{r, px0 / tw, py0 / th, px1 / tw, py1 / th};
}

}  // namespace

std::vector<TexturedQuad> spriteQuads(const SpriteSource& s, SpriteType type, const Rect& rect, float fill) {
    std::vector<TexturedQuad> quads;
    if (rect.empty() || s.m_Width <= 0.0f || s.m_Height <= 0.0f)
        return quads;
    const float sx0 = s.m_X, sy0 = s.m_Y, sx1 = s.m_X + s.m_Width, sy1 = s.m_Y + s.m_Height;

    // A filled sprite with borders is sliced over the whole rect and then cut, so a rounded bar keeps its
    // rim at every fill instead of stretching its caps into points.
    const bool sliced = type == SpriteType::Sliced || type == SpriteType::Filled;
    if (!sliced || !s.m_Borders.any()) {
        quads.push_back(quadFor(rect, s, sx0, sy0, sx1, sy1));
    } else {
        SpriteBorders b = s.m_Borders;
        // Borders that do not fit shrink so both sides keep their proportion.
        float horizontal = b.m_Left + b.m_Right, vertical = b.m_Bottom + b.m_Top;
        float kx = horizontal > rect.width ? rect.width / horizontal : 1.0f;
        float ky = vertical > rect.height ? rect.height / vertical : 1.0f;
        // Local x edges and texture x edges of the three columns; y likewise (texture y grows downwards).
        const float xs[4] = {rect.left(), rect.left() + b.m_Left * kx, rect.right() - b.m_Right * kx,
                             rect.right()};
        const float us[4] = {sx0, sx0 + b.m_Left, sx1 - b.m_Right, sx1};
        const float ys[4] = {rect.top(), rect.top() - b.m_Top * ky, rect.bottom() + b.m_Bottom * ky,
                             rect.bottom()};
        const float vs[4] = {sy0, sy0 + b.m_Top, sy1 - b.m_Bottom, sy1};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                Rect r{xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
                if (r.width <= 0.0f || r.height <= 0.0f)
                    continue;
                quads.push_back(quadFor(r, s, us[col], vs[row], us[col + 1], vs[row + 1]));
            }
        }
    }
    if (type == SpriteType::Filled)
        cropQuadsRight(quads, rect.left() + rect.width * std::clamp(fill, 0.0f, 1.0f));
    return quads;
}

void cropQuadsRight(std::vector<TexturedQuad>& quads, float maxX) {
    std::vector<TexturedQuad> kept;
    kept.reserve(quads.size());
    for (TexturedQuad q : quads) {
        if (q.m_Rect.left() >= maxX)
            continue;
        if (q.m_Rect.right() > maxX) {
            float keep = (maxX - q.m_Rect.left()) / q.m_Rect.width;
            q.m_U1 = q.m_U0 + (q.m_U1 - q.m_U0) * keep;
            q.m_Rect.width = maxX - q.m_Rect.left();
        }
        kept.push_back(q);
    }
    quads.swap(kept);
}

}  // namespace engine::ui
