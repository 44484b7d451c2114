/*
 * Percent-encodes text for URLs byte by byte, and decodes it again. Decoding takes both "%20" and
 * "+" as a space, yet a round trip restores the input, because escaping writes a literal plus as
 * "%2B".
 */
#include "engine/core/url_escape.h"

namespace engine {

namespace {
bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '*';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string escapeUrl(std::string_view text) {
    static constexpr char kHEX[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three output characters for each input byte.
    out.reserve(text.size() * 3);
    // Bytes are taken as unsigned so that c >> 4 stays a valid index from 0 to 15 for bytes above
    // 0x7F.
    for (unsigned char c : text) {
        if (keptAsIs(c)) {
            out += static_cast<char>(c);
        } else {
            // Form encoding turns a space into '+', and every '+' then becomes "%20": the same as escaping
            // it.
            out += '%';
            out += kHEX[c >> 4];
            out += kHEX[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> unescapeUrl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must exist: "%4" fails here with i = 0, as 2 >= 2.
            if (i + 2 >= text.size())
                return std::nullopt;
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%2B" gives 2 * 16 + 11 = 43, a plus that is not turned into a space, since i moves
            // past it.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace engine
