/*
 * Reads and writes JSON text and offers small helpers over Value for members and integers. Reading
 * goes in two steps: scanText refuses what the builder must not meet, then detail::buildDocument
 * parses, and library exceptions are turned into a ParseError here, so malformed text is reported
 * by an empty optional. Writing measures the nesting with depthOf before it hands the value to the
 * library. The helpers answer a missing member or a wrong type with nothing, nullptr or false.
 */
#include "engine/json/json.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/json/document_builder.h"

namespace engine::json {

namespace {

// In UTF-8 the bytes after the first one of a character have the form 10xxxxxx. placeOf skips
// them, so a character of several bytes counts as one column.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Line and column (in characters) of byte `offset`.
ParseError placeOf(std::string_view text, std::size_t offset, std::string reason) {
    // The offset may lie past the end when the text stops too early; the place is then just after
    // the last character.
    offset = std::min(offset, text.size());
    ParseError place{1, 1, std::move(reason)};
    // Only the bytes before the offset are counted. In "é,x" the x is at byte 3: é moves the
    // column to 2 (its second byte adds nothing) and the comma moves it to 3.
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++place.m_Line;
            place.m_Column = 1;
        } else if (!isContinuationByte(text[i])) {
            ++place.m_Column;
        }
    }
    return place;
}

// What the grammar parser lets through: a raw NUL byte would end its input early (the rest unread) and
// deep nesting costs stack later. One pass over the text, strings skipped.
std::optional<ParseError> scanText(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // This test comes before the string handling, so a raw NUL inside a string is refused as
        // well.
        if (c == '\0')
            return placeOf(text, i, "raw NUL byte");
        if (inString) {
            // A backslash covers exactly one following character. This keeps \" from ending the
            // string, while in \\" the second backslash is used up and the quote does end it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Arrays and objects share one counter: 256 open brackets pass and the 257th is
            // refused at its own place.
            if (++depth > kMAX_DEPTH)
                return placeOf(text, i, "nested deeper than " + std::to_string(kMAX_DEPTH) + " levels");
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

// The parser's message without its own prefix and place ("[json.exception...] parse error at line 1,
// column 4: ") and without the text it last read (which may be a secret of the input); the place is
// counted here in characters.
ParseError grammarError(std::string_view text, const Value::parse_error& failure) {
    std::string message = failure.what();
    // The first ": " ends the library's prefix; without one the whole message is kept.
    auto colon = message.find(": ");
    std::string reason = colon == std::string::npos ? message : message.substr(colon + 2);
    auto lastRead = reason.find("; last read: ");
    if (lastRead != std::string::npos) {
        // Only the part from "; last read: " up to "; expected" is cut, so the hint about what was
        // expected survives. Without such a hint, everything from there on goes.
        auto expected = reason.find("; expected", lastRead);
        reason.erase(lastRead, expected == std::string::npos ? std::string::npos : expected - lastRead);
    }
    // `byte` counts from 1 and names the last character the parser read: for a number or a word that is its
    // end, and the place shown is where it starts.
    std::size_t offset = std::min(failure.byte > 0 ? failure.byte - 1 : 0, text.size());
    auto inWord = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    };
    // If byte is 5 in "[trux]", offset 4 is the x; the loop walks back over r and u to the t at
    // offset 1, so column 2 is reported. The size check comes first because the offset may equal
    // text.size().
    if (offset < text.size() && inWord(text[offset])) {
        while (offset > 0 && inWord(text[offset - 1]))
            --offset;
    }
    return placeOf(text, offset, std::move(reason));
}

}  // namespace

// `error` is written only when the result is empty; after a success it holds whatever the caller
// had in it.
std::optional<Value> parse(std::string_view text, ParseError& error) {
    if (auto refused = scanText(text)) {
        error = *refused;
        return std::nullopt;
    }
    // parse_error derives from Value::exception, so its handler must stand first; otherwise the
    // general one would take every failure and the place would be lost.
    try {
        return detail::buildDocument(text);
    } catch (const Value::parse_error& failure) {
        error = grammarError(text, failure);
    } catch (const Value::exception& failure) {
        // A number beyond the double range; the parser names no place for it.
        std::string message = failure.what();
        auto bracket = message.find("] ");
        error = ParseError{1, 1, bracket == std::string::npos ? message : message.substr(bracket + 2)};
    }
    return std::nullopt;
}

std::optional<Value> parse(std::string_view text, std::string_view what) {
    ParseError error;
    auto value = parse(text, error);
    if (!value) {
        logWarning(std::string("malformed JSON in ") + std::string(what) + " at line " +
                   std::to_string(error.m_Line) + ", column " + std::to_string(error.m_Column) + ": " +
                   error.m_Reason);
    }
    return value;
}

// Walks the tree depth first with its own stack of iterator pairs, one for each container now
// open. The loop ends as soon as the depth passes stopAbove, so a larger result means "too deep"
// and not the true depth.
int depthOf(const Value& value, int stopAbove) {
    struct Open {
        Value::const_iterator m_Next;
        Value::const_iterator m_End;
    };
    if (!value.is_structured())
        return 0;
    std::vector<Open> stack{{value.cbegin(), value.cend()}};
    int deepest = 1;
    while (!stack.empty() && deepest <= stopAbove) {
        Open& top = stack.back();
        if (top.m_Next == top.m_End) {
            stack.pop_back();
            continue;
        }
        const Value& child = *top.m_Next;
        // Advance before the push below: push_back may move the stack's storage and leave `top`
        // dangling. `child` stays valid because it refers into the document.
        ++top.m_Next;
        if (!child.is_structured())
            continue;
        // A child container lies one level below the open ones. For [[1],{}] both children are met
        // with one entry on the stack, giving 2; the empty one counts but need not be pushed.
        deepest = std::max(deepest, static_cast<int>(stack.size()) + 1);
        if (!child.empty())
            stack.push_back({child.cbegin(), child.cend()});
    }
    return deepest;
}

std::string dump(const Value& value) {
    // The library's writer recurses into nested values, so the depth must be known before it is
    // called.
    if (depthOf(value) > kMAX_DEPTH) {
        logWarning("JSON value nested deeper than " + std::to_string(kMAX_DEPTH) + " levels written as null");
        return "null";
    }
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::optional<Value> takeOut(Value& object, std::string_view key) {
    if (!object.is_object())
        return std::nullopt;
    auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    // The value has to be moved out before erase destroys the member that holds it.
    Value taken = std::move(*found);
    object.erase(found);
    return taken;
}

bool addOrReplace(Value& object, std::string_view key, Value member) {
    if (object.is_null())
        object = Value::object();
    if (!object.is_object())
        return false;
    // For a new key, operator[] first appends a null member, which the assignment then fills; for
    // a known key it finds the old value in place.
    object[std::string(key)] = std::move(member);
    return true;
}

// The pointer refers into `object`. Adding or erasing members can move them, so it must not be
// kept across such a change.
const Value* member(const Value& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A missing key gives false here, which lets a caller tell "absent" from "present but null".
bool isNullMember(const Value& object, std::string_view key) {
    const Value* found = member(object, key);
    return found && found->is_null();
}

namespace {
template <class I>
std::optional<I> integerFromText(std::string_view text) {
    I result = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, result);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return result;
}
}  // namespace

std::optional<std::int64_t> toInt64(const Value& value) {
    switch (value.type()) {
        case Value::value_t::number_integer:
            return value.get<std::int64_t>();
        case Value::value_t::number_unsigned: {
            auto u = value.get<std::uint64_t>();
            // Compared as unsigned before the cast: 9223372036854775808 is one above the int64
            // maximum and gives nothing instead of turning negative.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            return static_cast<std::int64_t>(u);
        }
        // An integral double is accepted, so 12.0 gives 12 and 12.5 gives nothing. The range must
        // be checked before the cast, because casting a double that does not fit is undefined.
        case Value::value_t::number_float: {
            double d = value.get<double>();
            // 2^63 is exactly representable; anything at or above it does not fit.
            if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 ||
                d >= 9223372036854775808.0)
                return std::nullopt;
            return static_cast<std::int64_t>(d);
        }
        case Value::value_t::string:
            return integerFromText<std::int64_t>(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

std::optional<std::int32_t> keyToInt32(std::string_view key) {
    return integerFromText<std::int32_t>(key);
}
std::optional<std::int64_t> keyToInt64(std::string_view key) {
    return integerFromText<std::int64_t>(key);
}

}  // namespace engine::json
