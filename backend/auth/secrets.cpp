/*
 * Draws random text through OpenSSL and hashes text with SHA-256. Both random functions log and
 * return nullopt when the source fails, so callers must test the result before using it.
 */
#include "backend/auth/secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

#include "engine/core/log.h"

namespace backend {

std::optional<std::string> randomAlnum(size_t length) {
    static constexpr char kALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    unsigned char buffer[64];
    // Dropped bytes can leave a buffer short of the wanted length, so new ones are drawn until it
    // is reached; length 0 draws nothing.
    while (out.size() < length) {
        if (RAND_bytes(buffer, sizeof buffer) != 1) {
            engine::logError("the random source failed");
            return std::nullopt;
        }
        for (unsigned char b : buffer) {
            // Keeping the top bytes would favour A to H, as 248 % 62 is 0 and 255 % 62 is 7.
            if (b >= 248)
                continue;  // 248 = 4 * 62: keeps every character equally likely
            out.push_back(kALPHABET[b % 62]);
            if (out.size() == length)
                break;
        }
    }
    return out;
}

std::optional<std::string> randomToken(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) {
        engine::logError("the random source failed");
        return std::nullopt;
    }
    static constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (unsigned char b : raw) {
        // Old bits may shift out of the top harmlessly: at most 4 are pending before a byte is
        // added, so no more than 12 matter.
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kB64[(acc >> bits) & 63]);
        }
    }
    // The left-over bits are filled with zeros on the right. For 32 bytes, 42 characters take 252
    // of the 256 bits and the last 4 make the 43rd.
    if (bits > 0)
        out.push_back(kB64[(acc << (6 - bits)) & 63]);
    return out;
}

std::string sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr);
    static constexpr char kHEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(kHEX[digest[i] >> 4]);
        out.push_back(kHEX[digest[i] & 15]);
    }
    return out;
}

}  // namespace backend
