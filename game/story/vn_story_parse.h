#pragma once
// Reading episode scripts and the choice table. In the file a row carries at most one character and one
// illustration, each a single object under "CHARACTER" / "ILLUST"; they become the only list element.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/story/vn_story_data.h"

namespace VNStoryParse {

// The rows of a script text in file order; nothing for empty or malformed text or a non-array (with a
// log line naming `what`). Elements that are not objects are skipped with a log line.
std::optional<std::vector<VNStoryData>> ParseStoryText(std::string_view text,
                                                       std::string_view what = "script");

// The choice table; empty for empty, missing or malformed text.
std::vector<VNSelectData> ParseSelectText(std::string_view text, std::string_view what = "SELECT");

// Reads a text file of the story content: from the "Scripts" bundle through the installed bundle reader, or
// from the built-in resources in the resources-folder mode. Nothing when it is missing.
using BundleTextReader =
    std::function<std::optional<std::string>(std::string_view bundle, std::string_view path)>;
void SetBundleTextReader(BundleTextReader reader);
std::optional<std::string> ReadText(std::string_view path);

// ReadText + ParseStoryText.
std::optional<std::vector<VNStoryData>> ParseToBundleJson(std::string_view path);
std::vector<VNSelectData> LoadSelectData(std::string_view path);

}  // namespace VNStoryParse
