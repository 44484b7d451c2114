#pragma once
// Turns a sprite (a rectangle of an atlas texture with optional nine-slice borders) into textured quads
// for a widget of a given size: simple, sliced, and horizontally filled from the left.
#include <cstdint>
#include <vector>

#include "engine/ui/geometry.h"

namespace engine::ui {

enum class SpriteType : uint8_t { Simple, Sliced, Filled };

struct SpriteBorders {
    float m_Left = 0.0f, m_Bottom = 0.0f, m_Right = 0.0f, m_Top = 0.0f;
    bool any() const { return m_Left > 0 || m_Bottom > 0 || m_Right > 0 || m_Top > 0; }
    bool operator==(const SpriteBorders&) const = default;
};

// A quad in the widget's local space with its texture coordinates in 0..1 (v = 0 at the texture's top).
struct TexturedQuad {
    Rect m_Rect;
    float m_U0 = 0.0f, m_V0 = 0.0f, m_U1 = 1.0f, m_V1 = 1.0f;  // (u0, v0) at the top-left corner
};

struct SpriteSource {
    // Rectangle in texture pixels from the texture's top-left corner.
    float m_X = 0.0f, m_Y = 0.0f, m_Width = 0.0f, m_Height = 0.0f;
    SpriteBorders m_Borders;  // in pixels
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
};

// `rect` is the widget's local rectangle; `fill` (0..1) is used by Filled only. Sliced without borders draws
// like Simple; borders larger than the widget shrink in proportion.
std::vector<TexturedQuad> spriteQuads(const SpriteSource& source, SpriteType type, const Rect& rect,
                                      float fill);

// Crops quads to the part left of `maxX`, keeping the texture coordinates in step.
void cropQuadsRight(std::vector<TexturedQuad>& quads, float maxX);

}  // namespace engine::ui
