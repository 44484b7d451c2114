#include <cstdint>
#include <string>

#include "backend/functions/functions.h"

namespace backend {
namespace {

// Decodes one UTF-8 code point; -1 for an invalid or overlong sequence.
int32_t decode(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size())
        return -1;
    int32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = static_cast<unsigned char>(s[i + k]);
        if ((n >> 6) != 2)
            return -1;
        cp = (cp << 6) | (n & 0x3F);
    }
    static constexpr int32_t kMIN[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMIN[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// Letters, digits and combining marks of the scripts players write names in; punctuation, symbols,
// spaces, controls and emoji are refused.
bool isNameCharacter(int32_t cp) {
    if (cp < 0x80)
        return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
    if (cp < 0xC0)
        return cp == 0xAA || cp == 0xB5 || cp == 0xBA;
    if (cp == 0xD7 || cp == 0xF7)
        return false;
    if (cp <= 0x24F)
        return true;  // Latin letters with accents
    if (cp >= 0x300 && cp <= 0x36F)
        return true;  // combining marks
    if (cp >= 0x370 && cp <= 0x52F)
        return cp != 0x37E && cp != 0x387;  // Greek, Cyrillic
    if (cp >= 0x0590 && cp <= 0x0DFF)
        return true;  // Hebrew to Sinhala (letters and marks)
    if (cp >= 0x0E00 && cp <= 0x0EFF)
        return true;  // Thai, Lao
    if (cp >= 0x1100 && cp <= 0x11FF)
        return true;  // Hangul jamo
    if (cp >= 0x1E00 && cp <= 0x1FFF)
        return true;  // Latin extended, Greek extended
    if (cp >= 0x3041 && cp <= 0x30FF)
        return cp != 0x30FB;  // kana
    if (cp >= 0x3130 && cp <= 0x318F)
        return true;  // Hangul compatibility jamo
    if (cp >= 0x3400 && cp <= 0x9FFF)
        return true;  // CJK ideographs
    if (cp >= 0xAC00 && cp <= 0xD7A3)
        return true;  // Hangul syllables
    if (cp >= 0xFF10 && cp <= 0xFF19)
        return true;  // full-width digits
    if ((cp >= 0xFF21 && cp <= 0xFF3A) || (cp >= 0xFF41 && cp <= 0xFF5A))
        return true;
    return false;
}

}  // namespace

bool isValidName(const std::string& name, int maxLength) {
    size_t i = 0;
    int count = 0;
    while (i < name.size()) {
        int32_t cp = decode(name, i);
        if (cp < 0 || !isNameCharacter(cp))
            return false;
        ++count;
    }
    return count >= 1 && count <= maxLength;
}

}  // namespace backend
