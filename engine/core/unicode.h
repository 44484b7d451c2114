#pragma once
// UTF-8 code points and the few Unicode categories the game tests (name input, trimming, Korean particles).
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class UnicodeCategory : unsigned char {
    Other = 0,
    Letter,                // Lu Ll Lt Lm Lo
    DecimalDigit,          // Nd
    NonSpacingMark,        // Mn
    SpacingCombiningMark,  // Mc
    WhiteSpace,            // Zs Zl Zp, U+0009..U+000D, U+0085
};

inline constexpr char32_t kREPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it. A malformed sequence (bad lead or continuation
// byte, overlong form, surrogate, beyond U+10FFFF, cut off) gives U+FFFD and skips one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

// Whether `text` is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t codePoint);  // invalid code points append U+FFFD
std::string toUtf8(std::u32string_view codePoints);
std::u32string toCodePoints(std::string_view text);
std::size_t codePointCount(std::string_view text);

UnicodeCategory unicodeCategory(char32_t codePoint);
inline bool isLetter(char32_t c) {
    return unicodeCategory(c) == UnicodeCategory::Letter;
}
inline bool isDecimalDigit(char32_t c) {
    return unicodeCategory(c) == UnicodeCategory::DecimalDigit;
}
inline bool isNonSpacingMark(char32_t c) {
    return unicodeCategory(c) == UnicodeCategory::NonSpacingMark;
}
inline bool isSpacingCombiningMark(char32_t c) {
    return unicodeCategory(c) == UnicodeCategory::SpacingCombiningMark;
}
inline bool isWhiteSpace(char32_t c) {
    return unicodeCategory(c) == UnicodeCategory::WhiteSpace;
}

// True when every code point is a letter, a decimal digit, a non-spacing or a spacing combining mark; true
// for the empty text, false for malformed UTF-8.
bool isLettersDigitsAndMarks(std::string_view text);

// `text` without leading and trailing white space (Unicode white space, not only ASCII).
std::string_view trimWhiteSpace(std::string_view text);

inline constexpr bool isAsciiLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline constexpr bool isAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
inline constexpr bool isAsciiLetterOrDigit(char32_t c) {
    return isAsciiLetter(c) || isAsciiDigit(c);
}

// Culture-independent upper-casing of ASCII letters (identifiers such as language ids); other text unchanged,
// so no locale can turn "i" into a dotted capital.
std::string toUpperInvariant(std::string_view text);
std::string toLowerInvariant(std::string_view text);

}  // namespace engine
