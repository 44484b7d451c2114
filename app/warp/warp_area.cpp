/*
 * Prepares the folder a warp keeps its data in, creating it if needed and deleting everything but
 * "bundles".
 */
#include "app/warp/warp_area.h"

namespace fs = std::filesystem;

namespace warp {

std::optional<fs::path> PrepareWarpArea(const fs::path& dataFolder, std::string& error) {
    const fs::path area = dataFolder / "warp";
    std::error_code ec;
    fs::create_directories(area, ec);
    if (ec) {
        error = "cannot create " + area.string() + ": " + ec.message();
        return std::nullopt;
    }
    for (const auto& entry : fs::directory_iterator(area, ec)) {
        if (entry.path().filename() == "bundles")
            continue;
        fs::remove_all(entry.path(), ec);
        if (ec) {
            error = "cannot clear " + entry.path().string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    // A folder that cannot be opened yields an end iterator, so the loop is skipped and ec still
    // holds the reason.
    if (ec) {
        error = "cannot read " + area.string() + ": " + ec.message();
        return std::nullopt;
    }
    return area;
}

}  // namespace warp
