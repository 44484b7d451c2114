#pragma once
// The 128-bit content hash of a bundle file: XXH3-128, written as 32 lower-case hex digits.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::bundle {

struct Hash128 {
    std::uint64_t m_High = 0;
    std::uint64_t m_Low = 0;

    bool isZero() const { return m_High == 0 && m_Low == 0; }
    std::string toHex() const;
    // Exactly 32 hex digits (either case); anything else gives no value.
    static std::optional<Hash128> fromHex(std::string_view text);

    friend bool operator==(const Hash128&, const Hash128&) = default;
};

Hash128 hashBytes(std::span<const std::uint8_t> bytes);
// The same hash taken `piece` bytes at a time, calling `hashed(offset, size)` after each piece.
Hash128 hashInPieces(std::span<const std::uint8_t> bytes, std::size_t piece,
                     const std::function<void(std::size_t, std::size_t)>& hashed);
Hash128 hashText(std::string_view text);
// Streams the file; no value (and a log line) when it cannot be read.
std::optional<Hash128> hashFile(const std::filesystem::path& path);

// CRC-32 of a whole file (the zip polynomial), for requests that name one.
std::optional<std::uint32_t> crc32File(const std::filesystem::path& path);
std::uint32_t crc32Bytes(std::span<const std::uint8_t> bytes);

}  // namespace engine::bundle
