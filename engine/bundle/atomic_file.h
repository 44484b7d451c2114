#pragma once
// Whole-file writes that never leave half a file: a temporary file beside the target is written, flushed to
// disk and renamed into place. A failed write removes the temporary file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace engine::bundle {

// Temporary files carry this suffix; a folder scan may delete leftovers from an interrupted run.
inline constexpr const char* kTEMP_SUFFIX = ".part";

bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
bool copyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target);

// Tests: make the next writes fail after this many bytes (nullopt = never), as a full disk or a kill would.
void setWriteFaultForTesting(std::optional<std::uint64_t> failAfterBytes);

}  // namespace engine::bundle
