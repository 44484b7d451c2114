/*
 * Turns UTF-8 bytes into code points. decodeUtf8 calls nextCodepoint until the text is used up,
 * which ends because each call moves pos on by at least one byte.
 */
#include "engine/gfx/utf8.h"

namespace engine::gfx {

char32_t nextCodepoint(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return length == 1 ? lead : kREPLACEMENT_CHARACTER;
    }
    if (length == 1) {
        ++pos;
        return lead;
    }
    // Keeps the lead byte's payload bits: for 0xC3 0xA9 the mask is 0x7F >> 2 = 0x1F, leaving 3,
    // and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kREPLACEMENT_CHARACTER;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest value allowed per length, which refuses overlong forms: 0xC0 0x80 gives 0, below
    // 0x80, and becomes one replacement for both bytes.
    static constexpr char32_t kMIN[] = {0, 0, 0x80, 0x800, 0x10000};
    pos += length;
    if (cp < kMIN[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return kREPLACEMENT_CHARACTER;
    }
    return cp;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(nextCodepoint(text, pos));
    }
    return out;
}

}  // namespace engine::gfx
