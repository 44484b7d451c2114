#pragma once
// Checks of the content source tree as files, before anything reads what they mean: links that lead out of
// the tree (their targets would be packed into the shipped bundles) and JSON files that do not parse.
#include <filesystem>
#include <string>

#include "tools/storypack/problems.h"

namespace storypack {

struct PackSource;

// Reports every symbolic link below `root` whose target lies outside the tree, and every link to a folder
// that holds it (a loop). Returns false when it reported any: such a tree is refused as a whole.
bool checkTreeLinks(const std::filesystem::path& root, const std::string& shown, Problems& problems);

// Reports every JSON source of the pack (tables, scripts, recipes) that does not parse, with its line and
// column. Returns false when it reported any.
bool checkJsonSyntax(const PackSource& pack, Problems& problems);

// "line 3, column 8" for a parse error of `text`, or "" when it parses.
std::string jsonErrorPlace(const std::string& text, std::string& reason);

}  // namespace storypack
