#pragma once
// Locations of episode scripts and the choice table, with the separate store-review copies.
#include <string>
#include <string_view>

namespace VNStoryPath {

inline constexpr std::string_view kSTORY_FOLDER = "Scripts/Story";
inline constexpr std::string_view kSELECT_PATH = "Scripts/SELECT";
inline constexpr std::string_view kREVIEW_SELECT_PATH = "Scripts/Review/SELECT";
inline constexpr std::string_view kLOCAL_REVIEW_EPISODE = "Scripts/Story/MAIN_EPISODE_REVIEW";
// The server status's REVIEW_VERSION that selects the review copies.
inline constexpr int kREVIEW_VERSION = 8;

inline bool IsReview(int reviewVersion) {
    return reviewVersion == kREVIEW_VERSION;
}

// folder + "/Review/" + fileName for the review copy, else folder + "/" + fileName.
std::string GetStoryPath(std::string_view folder, std::string_view fileName, bool isReview);

// The script of an episode; the local prologue of a review build has its own fixed file.
std::string GetEpisodePath(std::string_view directionFile, bool isReview, bool fromResourcesFolder);

std::string GetSelectPath(bool isReview);

}  // namespace VNStoryPath
