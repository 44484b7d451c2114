#pragma once
// The JSON document type and its reader/writer. Member order is kept; 64-bit integers are exact.
// Include this header only where JSON is handled: it is heavy. Record declarations need only record.h.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

using Value = nlohmann::ordered_json;

// Arrays and objects nested deeper than this are refused by `parse` and not written by `dump`: every
// document the system reads from outside is far shallower, and the bound keeps recursion off the stack.
inline constexpr int kMAX_DEPTH = 256;

// Where and why a text is not JSON: line and column count from 1, the column in characters.
struct ParseError {
    std::size_t m_Line = 0;
    std::size_t m_Column = 0;
    std::string m_Reason;
};

// Parses text; malformed text gives no value and one log line naming `what` and the place. Besides the
// grammar, a raw NUL byte anywhere and nesting deeper than kMAX_DEPTH are malformed.
std::optional<Value> parse(std::string_view text, std::string_view what = "json");

// The same without a log line: the caller reports `error`.
std::optional<Value> parse(std::string_view text, ParseError& error);

// Compact text in raw UTF-8; invalid UTF-8 in strings is replaced, never thrown. A value nested deeper than
// kMAX_DEPTH (only code can build one) is written as null with a log line.
std::string dump(const Value& value);

// How deeply arrays and objects nest in `value` (a scalar is 0), counted without recursion and without
// looking further than `stopAbove` levels.
int depthOf(const Value& value, int stopAbove = kMAX_DEPTH);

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
