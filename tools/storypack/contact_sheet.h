#pragma once
// `sheet`: PNG contact sheets of every background, character (each face painted into body_0), illustration
// and atlas, each with a text file naming its cells in order.
#include <filesystem>

#include "tools/storypack/pack_source.h"
#include "tools/storypack/problems.h"

namespace storypack {

bool writeContactSheets(const PackSource& pack, const std::filesystem::path& out, Problems& problems,
                        std::size_t& sheetCount);

}  // namespace storypack
