/*
 * Computes the XXH3-128 hash of memory or of a file, the CRC-32 of the same through zlib, and the
 * hex form of a hash. One-shot and streamed hashing agree for equal bytes, however the input is
 * cut, so a hash from hashBytes can be compared with one from hashFile or hashInPieces. The file
 * functions give no value on an open or read error, so the hash of a partly read file never gets
 * out.
 */
#include "engine/bundle/hash128.h"

// Inlined and compiled with this build's optimisation: the shared library's XXH3 loop keeps its
// accumulators in memory and hashes at about a third of the speed. The hash values are the same.
#define XXH_INLINE_ALL
#include <xxhash.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace engine::bundle {

namespace {

Hash128 fromXxh(XXH128_hash_t value) {
    return Hash128{value.high64, value.low64};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// unique_ptr does not call its deleter on null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr std::size_t kCHUNK = 1 << 20;

}  // namespace

std::string Hash128::toHex() const {
    static const char* kDIGITS = "0123456789abcdef";
    std::string out(32, '0');
    // Digit i counts from the low end of each half and is written from the right. With m_High =
    // 0xAB, i = 0 puts 'b' at position 15 and i = 1 puts 'a' at 14. Leading zeros stay, as fromHex
    // needs all 32 digits.
    for (int i = 0; i < 16; ++i) {
        out[15 - i] = kDIGITS[(m_High >> (4 * i)) & 0xF];
        out[31 - i] = kDIGITS[(m_Low >> (4 * i)) & 0xF];
    }
    return out;
}

std::optional<Hash128> Hash128::fromHex(std::string_view text) {
    if (text.size() != 32)
        return std::nullopt;
    Hash128 h;
    for (std::size_t i = 0; i < 32; ++i) {
        int d = hexDigit(text[i]);
        if (d < 0)
            return std::nullopt;
        // The first 16 digits fill the high half and the rest the low half. Each digit moves the
        // earlier ones up four bits: "2f" gives 2, then 2 * 16 + 15 = 47.
        std::uint64_t& part = i < 16 ? h.m_High : h.m_Low;
        part = (part << 4) | static_cast<std::uint64_t>(d);
    }
    return h;
}

Hash128 hashBytes(std::span<const std::uint8_t> bytes) {
    return fromXxh(XXH3_128bits(bytes.data(), bytes.size()));
}

// `piece` must be above 0, or the loop would not advance. For 10 bytes and a piece of 4 the
// callback gets (0, 4), (4, 4) and (8, 2). For empty input it is not called, and the result is the
// hash of no bytes.
Hash128 hashInPieces(std::span<const std::uint8_t> bytes, std::size_t piece,
                     const std::function<void(std::size_t, std::size_t)>& hashed) {
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
    XXH3_128bits_reset(state.get());
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::size_t size = std::min(piece, bytes.size() - at);
        XXH3_128bits_update(state.get(), bytes.data() + at, size);
        // Called only after the update has consumed the piece, so the callback may drop that
        // memory.
        hashed(at, size);
    }
    return fromXxh(XXH3_128bits_digest(state.get()));
}

Hash128 hashText(std::string_view text) {
    return fromXxh(XXH3_128bits(text.data(), text.size()));
}

std::optional<Hash128> hashFile(const std::filesystem::path& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        logWarning("bundle: cannot read " + path.string());
        return std::nullopt;
    }
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
    XXH3_128bits_reset(state.get());
    std::vector<char> buffer(kCHUNK);
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        XXH3_128bits_update(state.get(), buffer.data(), n);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    if (std::ferror(file.get())) {
        logWarning("bundle: read error in " + path.string());
        return std::nullopt;
    }
    return fromXxh(XXH3_128bits_digest(state.get()));
}

std::uint32_t crc32Bytes(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        // zlib takes the length as a uInt, usually 32 bits wide, so larger input goes in steps of
        // at most 1 GiB: 3 GiB takes three calls.
        uInt n = static_cast<uInt>(std::min<std::size_t>(bytes.size() - offset, 1u << 30));
        crc = crc32(crc, bytes.data() + offset, n);
        offset += n;
    }
    return static_cast<std::uint32_t>(crc);
}

// Gives no value without a log line, unlike hashFile, so a caller that wants a message must log
// it.
std::optional<std::uint32_t> crc32File(const std::filesystem::path& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    uLong crc = crc32(0L, Z_NULL, 0);
    std::vector<unsigned char> buffer(kCHUNK);
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) {
        crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
    }
    if (std::ferror(file.get()))
        return std::nullopt;
    return static_cast<std::uint32_t>(crc);
}

}  // namespace engine::bundle
