#include "engine/json/json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace engine::json {

std::optional<Value> parse(std::string_view text, std::string_view what) {
    Value value = Value::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        logWarning(std::string("malformed JSON in ") + std::string(what));
        return std::nullopt;
    }
    return value;
}

std::string dump(const Value& value) {
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

std::optional<Value> takeOut(Value& object, std::string_view key) {
    if (!object.is_object())
        return std::nullopt;
    auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    Value taken = std::move(*found);
    object.erase(found);
    return taken;
}

bool addOrReplace(Value& object, std::string_view key, Value member) {
    if (object.is_null())
        object = Value::object();
    if (!object.is_object())
        return false;
    object[std::string(key)] = std::move(member);
    return true;
}

const Value* member(const Value& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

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
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            return static_cast<std::int64_t>(u);
        }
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
