#pragma once
// Whole-file reads and crash-safe writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Writes a temporary file beside `path` with `mode` (created so; never wider), flushes it to disk and renames
// it into place, so a crash leaves either the old or the new file. Creates missing parent folders.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view data,
                         std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);

// Appends one line (a newline is added) and flushes.
bool appendLine(const std::filesystem::path& path, std::string_view line);

}  // namespace sdk
