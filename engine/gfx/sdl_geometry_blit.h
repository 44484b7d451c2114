#pragma once
// Private to engine/gfx: the software surface's fast path for what most frames are made of, axis-aligned
// rectangles of one tint, drawn straight into RGBA32 pixels with the same coverage SDL's rectangle copy
// gives them. Colours blend as SDL_BLENDMODE_BLEND does: the tint multiplies the texel, the result goes
// over the target by its alpha.
#include <cstdint>

#include "engine/gfx/color.h"

namespace engine::gfx::blit {

struct PixelRect {
    int m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;  // pixels, y down
};

// RGBA32 pixels (bytes R, G, B, A), `m_Pitch` bytes per row, top row first.
struct PixelTarget {
    std::uint8_t* m_Pixels = nullptr;
    int m_Pitch = 0;
};

struct PixelSource {
    const std::uint8_t* m_Pixels = nullptr;  // the texel that lands on the rectangle's top-left pixel
    int m_Pitch = 0;
};

// `rect` must lie inside the target. Every pixel set to `color` as it is (no blending).
void set(const PixelTarget& target, const PixelRect& rect, Color32 color);
// `rect` must lie inside the target. One colour (a texel already tinted) over every pixel.
void fill(const PixelTarget& target, const PixelRect& rect, Color32 color);
// Texels one to one onto the pixels of `rect`, each tinted. With `under`, the pixels of `rect` are taken to
// be that colour and are not read.
void copy(const PixelTarget& target, const PixelRect& rect, const PixelSource& source, Color32 tint,
          const Color32* under = nullptr);

}  // namespace engine::gfx::blit
