/*
 * Tries each candidate in turn and returns the first usable one; it only works out a path and
 * creates nothing on disk.
 */
#include "engine/storage/data_folder.h"

#include <cstdlib>
#include <string>

namespace engine::storage {

std::filesystem::path resolveDataFolder(std::optional<std::filesystem::path> dataDir,
                                        std::string_view appName) {
    if (dataDir && !dataDir->empty())
        return *dataDir;
    std::string app(appName);
    // A variable that is set but empty counts as unset, here and for HOME below.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute())
            return base / app;  // a relative value is ignored, as the XDG rules say
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / app;
    }
    return std::filesystem::current_path() / (app + "-data");
}

}  // namespace engine::storage
