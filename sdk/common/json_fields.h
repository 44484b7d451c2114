#pragma once
// Field readers for settings and answers: a missing key or a value of the wrong type keeps the default.
// Heavy (JSON): include only in .cpp files.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"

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

// As read(), with a warning naming the section and key when the key is there with a value of the wrong type.
template <class T>
void readLogged(const Value& object, const char* key, T& out, std::string_view section) {
    auto found = object.find(key);
    if (found == object.end()) {
        return;
    }
    bool fits = false;
    if constexpr (std::is_same_v<T, bool>) {
        fits = found->is_boolean();
    } else if constexpr (std::is_integral_v<T>) {
        fits = found->is_number_integer();
    } else if constexpr (std::is_floating_point_v<T>) {
        fits = found->is_number();
    } else {
        fits = found->is_string();
    }
    if (!fits) {
        engine::logWarning(std::string(section) + " settings: \"" + key +
                           "\" has the wrong type; using the default");
        return;
    }
    read(object, key, out);
}

// Parses a settings section; anything but an object gives an empty object.
inline Value object(std::string_view text) {
    auto value = engine::json::parse(text, "settings section");
    return value && value->is_object() ? *value : Value::object();
}

}  // namespace sdk::fields
