#pragma once
// Where the application keeps its data between runs.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::storage {

// `dataDir` when given (from --data-dir), else the platform user data folder for `appName`:
// $XDG_DATA_HOME/<app> when that is an absolute path, else $HOME/.local/share/<app>, else ./<app>-data.
std::filesystem::path resolveDataFolder(std::optional<std::filesystem::path> dataDir,
                                        std::string_view appName);

}  // namespace engine::storage
