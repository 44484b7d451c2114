#pragma once
// Paints a face into a body picture the way the game's character slot does.
#include "tools/storypack/png_image.h"

namespace storypack {

// (x, y): the face offset from the top centre of the body, y negative downwards. Face pixels that fall
// outside the body are dropped.
void compositeFace(Image& body, const Image& face, int x, int y);

}  // namespace storypack
