#pragma once
// The gallery's atlas, painted in code: buttons and panels with slice borders, gauge parts, a check box,
// a slider knob, a particle dot and a few icons.
#include "engine/gfx/atlas.h"

namespace engine::gallery {

gfx::AtlasPtr makeGalleryAtlas();
// A runtime texture (no name) for the texture widget: a soft diagonal gradient with a frame.
gfx::TexturePtr makeGradientTexture(int width, int height);
// A soft white dot for particles.
gfx::TexturePtr makeDotTexture(int size);

}  // namespace engine::gallery
