#pragma once
// File helpers for the data folder. Failures are logged and returned as false or nothing.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage {

bool createDirectories(const std::filesystem::path& folder);
bool fileExists(const std::filesystem::path& file);  // a regular file
bool removeFile(
    const std::filesystem::path& file);  // true when the file is gone (also when it never existed)

// The whole file; nothing when it cannot be read (a missing file logs nothing).
std::optional<std::string> readBytes(const std::filesystem::path& file);
// UTF-8 text: as readBytes, without a leading byte-order mark.
std::optional<std::string> readText(const std::filesystem::path& file);

// Replaces `file` atomically (see README); creates the parent folder when missing.
bool writeBytesAtomic(const std::filesystem::path& file, std::string_view bytes);
inline bool writeTextAtomic(const std::filesystem::path& file, std::string_view text) {
    return writeBytesAtomic(file, text);
}

// The steps of an atomic write, in order, for tests that stop a write part-way.
enum class AtomicWriteStep { CreateTemporary, WriteHalf, WriteRest, Flush, Sync, Close, Rename, SyncFolder };

// Test hook: called before each step; returning false stops the write right there, as a crash would (nothing
// is cleaned up). Pass an empty function to remove it. Not for production code.
void setAtomicWriteInterruptForTesting(std::function<bool(AtomicWriteStep)> hook);

}  // namespace engine::storage
