/*
 * Converts between raw bytes and base64 text. Encoding packs three bytes into a 24-bit number and
 * cuts it into four 6-bit symbols. Decoding shifts symbols into a bit buffer, takes out a byte
 * whenever eight bits are ready, and checks symbol count, padding and leftover bits once the text
 * ends.
 */
#include "engine/core/base64.h"

#include <cstdint>

namespace engine {

namespace {
constexpr char kALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kALPHABET, so the two must keep the same order; -1 marks a character outside it.
int decodeChar(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                          (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                          static_cast<unsigned char>(bytes[i + 2]);
        out += kALPHABET[(n >> 18) & 63];
        out += kALPHABET[(n >> 12) & 63];
        out += kALPHABET[(n >> 6) & 63];
        out += kALPHABET[n & 63];
    }
    // One leftover byte gives two symbols and "==", two give three symbols and "=": "A" becomes
    // "QQ==" and "AB" becomes "QUI=".
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kALPHABET[(n >> 18) & 63];
        out += kALPHABET[(n >> 12) & 63];
        out += rest == 2 ? kALPHABET[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int bits = 0;
    int symbols = 0;
    int padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0)
            return std::nullopt;  // data after padding
        int value = decodeChar(c);
        if (value < 0)
            return std::nullopt;
        // Old bits fall off the top harmlessly, because only the low `bits` bits are still waiting
        // to be written.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        ++symbols;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // A lone last symbol carries six bits, too few for a byte.
    int tail = symbols % 4;
    if (tail == 1)
        return std::nullopt;
    // Padding may be left out, but if present it must complete the group of four: "QQ" and "QQ=="
    // pass, "QQ=" does not.
    if (padding > 0 && (tail == 0 || tail + padding != 4))
        return std::nullopt;
    // The bits left over must be zero, or the text was not made by an encoder.
    if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return out;
}

}  // namespace engine
