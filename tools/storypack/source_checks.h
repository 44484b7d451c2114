#pragma once
// Checks the sources that will be converted (SVG sizes, recipes, atlas folders) without running any tool.
#include "tools/storypack/pack_source.h"
#include "tools/storypack/problems.h"

namespace storypack {

void checkSources(const PackSource& pack, Problems& problems);

}  // namespace storypack
