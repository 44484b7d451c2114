/*
 * Builds script paths by joining strings, without checking that a file exists.
 */
#include "game/story/vn_story_path.h"

namespace VNStoryPath {

std::string GetStoryPath(std::string_view folder, std::string_view fileName, bool isReview) {
    std::string path(folder);
    path += isReview ? "/Review/" : "/";
    path += fileName;
    return path;
}

std::string GetEpisodePath(std::string_view directionFile, bool isReview, bool fromResourcesFolder) {
    // Both flags are needed for the fixed file, which ignores directionFile; a bundle review of
    // "EP1" gives "Scripts/Story/Review/EP1".
    if (fromResourcesFolder && isReview)
        return std::string(kLOCAL_REVIEW_EPISODE);
    return GetStoryPath(kSTORY_FOLDER, directionFile, isReview);
}

std::string GetSelectPath(bool isReview) {
    return std::string(isReview ? kREVIEW_SELECT_PATH : kSELECT_PATH);
}

}  // namespace VNStoryPath
