#pragma once
// The data area of a warp: `<data>/warp`, apart from the player's own record and preferences. Each warp
// starts on a new account there; only the bundle cache is kept from one warp to the next (it is content,
// not anyone's record, and keeping it spares the download).
#include <filesystem>
#include <optional>
#include <string>

namespace warp {

// Empties the warp area of `dataFolder` but for its bundle cache and answers its path; nothing, with the
// reason in `error`, when it cannot be made.
std::optional<std::filesystem::path> PrepareWarpArea(const std::filesystem::path& dataFolder,
                                                     std::string& error);

}  // namespace warp
