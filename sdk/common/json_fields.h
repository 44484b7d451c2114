#pragma once
// Field readers for settings and answers: a missing key or a value of the wrong type keeps the default.
// Heavy (JSON): include only in .cpp files.
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace sdk::fields {

using engine::json::Value;

inline void read(const Value& object, const char* key, bool& out) {
    auto found = object.find(key);
    if (found != object.end() && found->is_boolean()) {
        out = found->get<bool>();
    }
}

inline void read(const Value& object, const char* key, int& out) {
    auto found = object.find(key);
    if (found != object.end() && found->is_number_integer()) {
        out = found->get<int>();
    }
}

inline void read(const Value& object, const char* key, long long& out) {
    auto found = object.find(key);
    if (found != object.end() && found->is_number_integer()) {
        out = found->get<long long>();
    }
}

inline void read(const Value& object, const char* key, double& out) {
    auto found = object.find(key);
    if (found != object.end() && found->is_number()) {
        out = found->get<double>();
    }
}

inline void read(const Value& object, const char* key, std::string& out) {
    auto found = object.find(key);
    if (found != object.end() && found->is_string()) {
        out = found->get<std::string>();
    }
}

inline void read(const Value& object, const char* key, std::vector<std::string>& out) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_array()) {
        return;
    }
    std::vector<std::string> items;
    for (const auto& item : *found) {
        if (item.is_string()) {
            items.push_back(item.get<std::string>());
        }
    }
    out = std::move(items);
}

// Parses a settings section; anything but an object gives an empty object.
inline Value object(std::string_view text) {
    auto value = engine::json::parse(text, "settings section");
    return value && value->is_object() ? *value : Value::object();
}

}  // namespace sdk::fields
