/*
 * Decodes, encodes and classifies UTF-8 text. decodeUtf8 is the base: validation, counting,
 * conversion and trimming step through the text with it, and as it consumes at least one byte per
 * call, their loops end. A replacement character that consumed a single byte marks malformed
 * input, which callers tell from a real U+FFFD by comparing positions. Categories come from a
 * binary search in a sorted range table, while the case helpers touch ASCII bytes alone.
 */
#include "engine/core/unicode.h"

#include <algorithm>

#include "engine/core/unicode_table.h"

namespace engine {

// The caller must ensure pos < text.size(), because the lead byte is read before any length check.
char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes. It exposes overlong forms: C0 80 decodes to
    // 0, which is below 0x80, and is rejected.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kREPLACEMENT_CHARACTER;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kREPLACEMENT_CHARACTER;
    }
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a valid character after it survives: E2 41 gives
            // U+FFFD and then 'A'.
            ++pos;
            return kREPLACEMENT_CHARACTER;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return kREPLACEMENT_CHARACTER;
    }
    pos += length;
    return value;
}

bool isValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t before = pos;
        char32_t c = decodeUtf8(text, pos);
        // A real U+FFFD takes three bytes; a replacement for a malformed byte takes one.
        if (c == kREPLACEMENT_CHARACTER && pos - before == 1)
            return false;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kREPLACEMENT_CHARACTER;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string toUtf8(std::u32string_view codePoints) {
    std::string out;
    // One byte per code point is just the minimum; text beyond ASCII makes the string grow.
    out.reserve(codePoints.size());
    for (char32_t c : codePoints)
        appendUtf8(out, c);
    return out;
}

std::u32string toCodePoints(std::string_view text) {
    std::u32string out;
    // Each code point uses up at least one byte, so the byte count is an upper bound and the
    // string need not grow.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out += decodeUtf8(text, pos);
    return out;
}

// Each malformed byte that is skipped counts as one, so the result matches the length of
// toCodePoints.
std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        decodeUtf8(text, pos);
    return count;
}

UnicodeCategory unicodeCategory(char32_t c) {
    using unicode_detail::CategoryRange;
    const CategoryRange* begin = unicode_detail::kCATEGORY_RANGES;
    const CategoryRange* end = begin + unicode_detail::kCATEGORY_RANGE_COUNT;
    // Finds the first range that starts after c. As the ranges are sorted and do not overlap, only
    // the one before it can contain c.
    const CategoryRange* found = std::upper_bound(
        begin, end, c, [](char32_t value, const CategoryRange& r) { return value < r.m_First; });
    if (found == begin)
        return UnicodeCategory::Other;
    --found;
    // c may still lie in the gap behind that range.
    return c <= found->m_Last ? found->m_Category : UnicodeCategory::Other;
}

bool isLettersDigitsAndMarks(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t before = pos;
        char32_t c = decodeUtf8(text, pos);
        // A genuine U+FFFD gets past this test and is judged by its category below.
        if (c == kREPLACEMENT_CHARACTER && pos - before == 1)
            return false;
        switch (unicodeCategory(c)) {
            case UnicodeCategory::Letter:
            case UnicodeCategory::DecimalDigit:
            case UnicodeCategory::NonSpacingMark:
            case UnicodeCategory::SpacingCombiningMark:
                break;
            default:
                return false;
        }
    }
    return true;
}

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view trimWhiteSpace(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = start;
        if (!isWhiteSpace(decodeUtf8(text, next)))
            break;
        start = next;
    }
    std::size_t stop = text.size();
    while (stop > start) {
        // Step back to the start of the last code point.
        std::size_t lead = stop - 1;
        // Passes over at most three continuation bytes, since a code point has no more than four
        // bytes.
        while (lead > start && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80 && stop - lead < 4)
            --lead;
        std::size_t pos = lead;
        char32_t c = decodeUtf8(text, pos);
        // The decoded character must end exactly at stop. In 'a', space, 0x80, the step back lands
        // on the space, which ends one byte early; without this test the stray 0x80 would be cut
        // off along with it.
        if (pos != stop || !isWhiteSpace(c))
            break;
        stop = lead;
    }
    return text.substr(start, stop - start);
}

std::string toUpperInvariant(std::string_view text) {
    std::string out(text);
    // Going bytewise cannot damage other characters, because every byte of a multi-byte sequence
    // is 0x80 or above.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string toLowerInvariant(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace engine
