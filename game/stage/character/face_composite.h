#pragma once
// Paints a face picture into a copy of a body picture. (x, y) is the face centre's offset from the top centre
// of the body, y negative downwards; the face centre lands at body pixel (W/2 + x, H + y). Blend per pixel:
// a transparent body pixel takes the face pixel, a transparent face pixel keeps the body pixel, otherwise
// the colour moves toward the face by the face's alpha and the result is opaque. Face pixels outside the
// body are dropped.
#include "engine/gfx/texture.h"

namespace FaceComposite {

// A new unnamed W x H texture (bilinear, clamped, keeping its pixels for the next face); nothing when either
// picture is missing or gave its pixels to the renderer (sources are marked `setKeepPixels`).
engine::gfx::TexturePtr Compose(const engine::gfx::Texture* body, const engine::gfx::Texture* face, float x,
                                float y);

}  // namespace FaceComposite
