#pragma once
// The JSON document type and its reader/writer. Member order is kept; 64-bit integers are exact.
// Include this header only where JSON is handled: it is heavy. Record declarations need only record.h.
#include <cstdint>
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

// Removes the member `key` of an object and returns it; nothing when `object` is no object or lacks the key.
// The other members keep their order.
std::optional<Value> takeOut(Value& object, std::string_view key);

// Sets member `key`: an existing member is replaced where it stands, a new one goes to the end. A null
// `object` becomes an object first; any other non-object is left alone (returns false).
bool addOrReplace(Value& object, std::string_view key, Value member);

// The member `key` of an object, or nullptr (also when `object` is no object).
const Value* member(const Value& object, std::string_view key);

// True when `object` has member `key` whose value is JSON null.
bool isNullMember(const Value& object, std::string_view key);

// An integer from an integral number or a digit string ("12"); nothing otherwise or when out of range.
std::optional<std::int64_t> toInt64(const Value& value);

// A member key read as a decimal integer of the given width ("12" -> 12; "x", "1.5", overflow -> nothing).
std::optional<std::int32_t> keyToInt32(std::string_view key);
std::optional<std::int64_t> keyToInt64(std::string_view key);

}  // namespace engine::json
