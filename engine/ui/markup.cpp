/*
 * Turns a label's UTF-8 text into styled characters in three passes: bytes are decoded to code
 * points, code points are cut into glyph and tag tokens, and the tokens are replayed against a
 * colour stack and a set of style flags. Tags are matched after decoding, so positions and lengths
 * count code points, not bytes. Stripping shares the first two passes and keeps the glyphs, so it
 * drops exactly the tags that styling consumes. Bad input raises no error: malformed bytes turn
 * into a replacement character and unrecognised brackets stay in the text.
 */
#include "engine/ui/markup.h"

#include <optional>
#include <string>

namespace engine::ui {
namespace {

constexpr char32_t kREPLACEMENT = 0xFFFD;

// Gives -1 for anything but a hex digit, which readTag takes as the sign that the bracket is no
// colour tag.
int hexValue(char32_t c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The tag starting at cps[at] ('['), and its length in code points.
std::optional<std::pair<MarkupToken, size_t>> readTag(const std::u32string& cps, size_t at) {
    // The longest tag is "[RRGGBBAA]"; looking no further keeps long bracket-heavy text linear.
    constexpr size_t kLONGEST_TAG = 10;
    size_t close = std::u32string::npos;
    // The last position looked at is at + 9, just where the ']' of an eight-digit colour stands.
    for (size_t i = at + 1; i < cps.size() && i < at + kLONGEST_TAG; ++i) {
        if (cps[i] == U']') {
            close = i;
            break;
        }
    }
    if (close == std::u32string::npos)
        return std::nullopt;
    // The view leaves out both brackets and borrows from cps. For "[]" it is empty, matches none
    // of the forms below and ends as plain text.
    std::u32string_view body(cps.data() + at + 1, close - at - 1);
    size_t length = close - at + 1;
    auto tag = [&](MarkupKind kind) { return std::make_pair(MarkupToken{kind, 0, 0}, length); };

    if (body == U"-")
        return tag(MarkupKind::PopColor);
    // Two characters count only with a leading slash: "[/b]" is a closer, while "[bb]" falls
    // through and is refused.
    if (body.size() == 1 || (body.size() == 2 && body[0] == U'/')) {
        bool closing = body.size() == 2;
        switch (body.back()) {
            case U'b':
                return tag(closing ? MarkupKind::BoldOff : MarkupKind::BoldOn);
            case U'i':
                return tag(closing ? MarkupKind::ItalicOff : MarkupKind::ItalicOn);
            case U'u':
                return tag(closing ? MarkupKind::UnderlineOff : MarkupKind::UnderlineOn);
            case U's':
                return tag(closing ? MarkupKind::StrikeOff : MarkupKind::StrikeOn);
            case U'c':
                return tag(closing ? MarkupKind::IgnoreColorOff : MarkupKind::IgnoreColorOn);
            default:
                return std::nullopt;
        }
    }
    if (body.size() == 6 || body.size() == 8) {
        uint32_t value = 0;
        for (char32_t c : body) {
            int digit = hexValue(c);
            if (digit < 0)
                return std::nullopt;
            value = (value << 4) | static_cast<uint32_t>(digit);
        }
        // Six digits carry no alpha, so the value moves up one byte and becomes opaque: "FF8000"
        // is read as 0x00FF8000 and stored as 0xFF8000FF.
        if (body.size() == 6)
            value = (value << 8) | 0xFF;
        return std::make_pair(MarkupToken{MarkupKind::PushColor, 0, value}, length);
    }
    return std::nullopt;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Each round of the loop adds one code point and consumes at least one byte, so the byte count
    // is an upper bound.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
            continue;
        }
        size_t extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes. It exposes overlong forms: C0 AF
        // decodes to 0x2F, which is below 0x80 and gets replaced.
        char32_t minimum = 0;
        if ((byte & 0xE0) == 0xC0) {
            extra = 1, cp = byte & 0x1F, minimum = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2, cp = byte & 0x0F, minimum = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3, cp = byte & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kREPLACEMENT);
            ++i;
            continue;
        }
        size_t j = 1;
        // On leaving the loop j is the number of bytes that belong together, lead byte included;
        // only a complete sequence reaches extra + 1.
        for (; j <= extra && i + j < text.size(); ++j) {
            auto next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Cut-off, overlong, out-of-range and surrogate sequences each give one replacement. For
        // E2 82 followed by 'A', j stops at 2, so both bytes are skipped and 'A' is still decoded
        // by itself.
        if (j != extra + 1 || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kREPLACEMENT);
            i += j;  // skip the lead byte and the continuation bytes that belonged to it
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// When readTag refuses, only the '[' becomes a glyph and scanning resumes right behind it. So
// "[[b]" gives a '[' glyph and then BoldOn.
std::vector<MarkupToken> tokenizeMarkup(std::string_view text) {
    std::u32string cps = decodeUtf8(text);
    std::vector<MarkupToken> tokens;
    tokens.reserve(cps.size());
    for (size_t i = 0; i < cps.size();) {
        if (cps[i] == U'[') {
            if (auto tag = readTag(cps, i)) {
                tokens.push_back(tag->first);
                i += tag->second;
                continue;
            }
        }
        tokens.push_back(MarkupToken{MarkupKind::Glyph, cps[i], 0});
        ++i;
    }
    return tokens;
}

// Colours nest but styles do not: each pop brings back the colour beneath, while a single BoldOff
// ends bold however many BoldOn tokens came before.
std::vector<StyledChar> resolveMarkup(const std::vector<MarkupToken>& tokens) {
    std::vector<StyledChar> out;
    out.reserve(tokens.size());
    std::vector<uint32_t> colors;
    TextStyle style;
    for (const MarkupToken& token : tokens) {
        switch (token.m_Kind) {
            case MarkupKind::Glyph:
                out.push_back(
                    StyledChar{token.m_CodePoint, colors.empty() ? 0xFFFFFFFFu : colors.back(), style});
                break;
            case MarkupKind::PushColor:
                colors.push_back(token.m_Color);
                break;
            case MarkupKind::PopColor:
                // Calling pop_back on an empty vector is undefined, so a surplus pop has to be
                // caught here.
                if (!colors.empty())
                    colors.pop_back();
                break;
            case MarkupKind::BoldOn:
                style.m_Bold = true;
                break;
            case MarkupKind::BoldOff:
                style.m_Bold = false;
                break;
            case MarkupKind::ItalicOn:
                style.m_Italic = true;
                break;
            case MarkupKind::ItalicOff:
                style.m_Italic = false;
                break;
            case MarkupKind::UnderlineOn:
                style.m_Underline = true;
                break;
            case MarkupKind::UnderlineOff:
                style.m_Underline = false;
                break;
            case MarkupKind::StrikeOn:
                style.m_Strike = true;
                break;
            case MarkupKind::StrikeOff:
                style.m_Strike = false;
                break;
            case MarkupKind::IgnoreColorOn:
                style.m_IgnoreColor = true;
                break;
            case MarkupKind::IgnoreColorOff:
                style.m_IgnoreColor = false;
                break;
        }
    }
    return out;
}

std::vector<StyledChar> styledText(std::string_view text, bool markupEnabled) {
    // Plain mode bypasses the tokenizer, so "[b]" comes out as three characters.
    if (markupEnabled)
        return resolveMarkup(tokenizeMarkup(text));
    std::vector<StyledChar> out;
    for (char32_t cp : decodeUtf8(text))
        out.push_back(StyledChar{cp, 0xFFFFFFFFu, {}});
    return out;
}

std::u32string stripMarkup(std::string_view text) {
    std::u32string out;
    for (const MarkupToken& token : tokenizeMarkup(text)) {
        if (token.m_Kind == MarkupKind::Glyph)
            out.push_back(token.m_CodePoint);
    }
    return out;
}

}  // namespace engine::ui
