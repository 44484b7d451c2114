#pragma once
// The JSON document type and its reader/writer. Member order is kept; 64-bit integers are exact.
// Include this header only where JSON is handled: it is heavy.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

using Value = nlohmann::ordered_json;

// Parses text; malformed text gives no value and one log line naming `what`.
std::optional<Value> parse(std::string_view text, std::string_view what = "json");

// Compact text in raw UTF-8; invalid UTF-8 in strings is replaced, never thrown.
std::string dump(const Value& value);

}  // namespace engine::json
