#pragma once
// Escaping text for URLs (query values, mail subjects and bodies).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Percent-encodes every UTF-8 byte except A-Z a-z 0-9 and "-_.*", upper-case hex; a space becomes "%20"
// ("a b+c" -> "a%20b%2Bc").
std::string escapeUrl(std::string_view text);

// Reverses form encoding: "%XX" to its byte and "+" to a space. Nothing for a broken "%" sequence.
std::optional<std::string> unescapeUrl(std::string_view text);

}  // namespace engine
