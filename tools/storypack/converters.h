#pragma once
// Turns one source into its output files, running rsvg-convert, sox and ffmpeg as child processes.
// Every function writes into `work` (a private scratch folder) and reports failures in `error`.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "tools/storypack/recipes.h"

namespace storypack {

// The root <svg> element's width and height in pixels.
std::optional<std::pair<int, int>> svgPixelSize(const std::filesystem::path& svg, std::string& error);
bool rasteriseSvg(const std::filesystem::path& svg, const std::filesystem::path& png, std::string& error);

bool synthesiseSound(const SoundRecipe& recipe, const std::filesystem::path& work,
                     const std::filesystem::path& out, std::string& error);
// Layer paths are resolved against `recipeDir` and must stay inside `root`.
bool renderVideo(const VideoRecipe& recipe, const std::filesystem::path& recipeDir,
                 const std::filesystem::path& root, const std::filesystem::path& work,
                 const std::filesystem::path& out, std::string& error);
// Resolves a recipe's relative path; nothing when it leaves the content tree.
std::optional<std::filesystem::path> insideRoot(const std::filesystem::path& root,
                                                const std::filesystem::path& base,
                                                const std::string& relative);

}  // namespace storypack
