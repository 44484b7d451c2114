#pragma once
// Private files (the kept sign-in) and append-only logs in the data folder. Ordinary files go through
// engine/storage (writeTextAtomic, readBytes).
#include <filesystem>
#include <string_view>

namespace sdk {

// As engine::storage::writeBytesAtomic, but the file is readable and writable by its owner only (mode 0600),
// from the moment it is created: a temporary file beside `path`, flushed, synced and renamed into place.
bool writePrivateFileAtomically(const std::filesystem::path& path, std::string_view data);

// Appends one line (a newline is added) and flushes.
bool appendLine(const std::filesystem::path& path, std::string_view line);

}  // namespace sdk
