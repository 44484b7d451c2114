#pragma once
// Builds an atlas from an `<Name>.atlas/` folder: the packed texture and its sprite table.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/storypack/problems.h"

namespace storypack {

// Checks the folder without converting anything: border files, settings. Problems name `shownFolder`.
void checkAtlasFolder(const std::filesystem::path& folder, const std::string& shownFolder,
                      Problems& problems);

// Writes `<work>/texture.png` and `<work>/table.asset`.
bool buildAtlas(const std::filesystem::path& folder, const std::string& atlasName,
                const std::filesystem::path& work, std::string& error);

}  // namespace storypack
