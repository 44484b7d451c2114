#pragma once
// Minimal UTF-8 decoding for text layout. Malformed bytes decode as U+FFFD, one byte at a time.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::gfx {

inline constexpr char32_t kREPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it; call only while pos < text.size().
char32_t nextCodepoint(std::string_view text, std::size_t& pos);
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine::gfx
