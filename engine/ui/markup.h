#pragma once
// Label markup: a small set of bracket tags inside UTF-8 text.
//   [RRGGBB] [RRGGBBAA]  push a colour          [-]        pop the last pushed colour
//   [b] [i] [u] [s] [c]  bold, italic, underline, strike-through, ignore the label's tint
//   [/b] [/i] [/u] [/s] [/c] close them
// Any other bracket text is shown as it is. Unbalanced tags are tolerated: a pop with nothing pushed and a
// closer without an opener change nothing.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class MarkupKind : uint8_t {
    Glyph,
    PushColor,
    PopColor,
    BoldOn,
    BoldOff,
    ItalicOn,
    ItalicOff,
    UnderlineOn,
    UnderlineOff,
    StrikeOn,
    StrikeOff,
    IgnoreColorOn,
    IgnoreColorOff,
};

struct MarkupToken {
    MarkupKind m_Kind = MarkupKind::Glyph;
    char32_t m_CodePoint = 0;  // Glyph only
    uint32_t m_Color = 0;      // PushColor only, 0xRRGGBBAA
    bool operator==(const MarkupToken&) const = default;
};

// Splits UTF-8 text into glyph and tag tokens. Malformed UTF-8 bytes become U+FFFD each.
std::vector<MarkupToken> tokenizeMarkup(std::string_view text);

struct TextStyle {
    bool m_Bold = false;
    bool m_Italic = false;
    bool m_Underline = false;
    bool m_Strike = false;
    bool m_IgnoreColor = false;
    bool operator==(const TextStyle&) const = default;
};

// One visible code point with the colour and style in force where it stands.
struct StyledChar {
    char32_t m_CodePoint = 0;
    uint32_t m_Color = 0xFFFFFFFF;  // top of the colour stack (white when empty), 0xRRGGBBAA
    TextStyle m_Style;
};

// Applies the tags; without markup every code point of the text comes out in white, unstyled.
std::vector<StyledChar> resolveMarkup(const std::vector<MarkupToken>& tokens);
std::vector<StyledChar> styledText(std::string_view text, bool markupEnabled = true);

// The text without its tags (what a player reads).
std::u32string stripMarkup(std::string_view text);

// Decodes UTF-8 into code points (malformed bytes become U+FFFD).
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine::ui
