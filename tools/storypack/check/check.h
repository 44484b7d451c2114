#pragma once
// Validates every reference the game follows in a content source tree. Adds one problem per fault.
#include "tools/storypack/pack_source.h"
#include "tools/storypack/problems.h"

namespace storypack {

void checkPack(const PackSource& pack, Problems& problems);

}  // namespace storypack
