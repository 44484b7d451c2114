/*
 * Turns loosely typed JSON request members into checked C++ values, giving nothing for an absent
 * member, a wrong type or a value out of range, so callers handle bad input with a single test.
 * The int and mail id readers look at the unsigned form first, because a large unsigned number
 * would wrap if it were read as int64_t.
 */
#include "backend/rules/request_fields.h"

namespace backend {

using engine::json::Value;

std::optional<int> intField(const Value& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end())
        return std::nullopt;
    if (it->is_number_unsigned()) {
        uint64_t v = it->get<uint64_t>();
        if (v > INT32_MAX)
            return std::nullopt;
        return static_cast<int>(v);
    }
    if (!it->is_number_integer())
        return std::nullopt;
    int64_t v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<bool> adField(const Value& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end())
        return std::nullopt;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_number_integer()) {
        int64_t v = it->get<int64_t>();
        if (v == 0 || v == 1)
            return v == 1;
    }
    return std::nullopt;
}

std::optional<int64_t> parseMailId(const std::string& text) {
    // Nineteen digits reach at most 9999999999999999999, which still fits uint64_t, so the loop
    // cannot overflow. The check after it then refuses what int64_t cannot hold, such as
    // 9223372036854775808. Leading zeros are accepted: 007 gives 7.
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > static_cast<uint64_t>(INT64_MAX))
        return std::nullopt;
    return static_cast<int64_t>(v);
}

std::optional<int64_t> mailIdField(const Value& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end())
        return std::nullopt;
    if (it->is_string())
        return parseMailId(it->get<std::string>());
    if (it->is_number_unsigned()) {
        uint64_t v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(INT64_MAX))
            return std::nullopt;
        return static_cast<int64_t>(v);
    }
    if (it->is_number_integer() && it->get<int64_t>() >= 0)
        return it->get<int64_t>();
    return std::nullopt;
}

bool hasMember(const Value& request, const char* key) {
    return request.find(key) != request.end();
}

}  // namespace backend
