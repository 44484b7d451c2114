#pragma once
// Base64 (standard alphabet, '=' padding) of bytes held in a std::string.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string base64Encode(std::string_view bytes);

// Accepts padded or unpadded input and skips ASCII white space; nothing for any other character, a misplaced
// '=' or a length that cannot come from encoding.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace engine
