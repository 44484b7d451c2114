#pragma once
// Private to engine/gfx: whole-file helpers and an SDL_RWops that appends to a byte vector.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SDL_RWops;

namespace engine::gfx {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path);
bool writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);
// Writes go to the end of `out`; `out` must outlive the stream.
SDL_RWops* openGrowingBuffer(std::vector<std::uint8_t>& out);

}  // namespace engine::gfx
