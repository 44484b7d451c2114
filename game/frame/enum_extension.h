/*
 * Puts the engine's enum lookups behind one set of overloads for an EnumValue, a number or a name.
 * An EnumValue is matched by name alone, so the sender's enum may number its values differently,
 * and GameEnvironment's notices can leave m_Value at 0.
 */
#pragma once
// Enum conversions by name and number; screens turn an incoming notification into their own kNOTIFY.
#include <optional>
#include <string_view>

#include "engine/core/enum_names.h"
#include "game/frame/enum_value.h"

struct EnumExtension {
    template <engine::NamedEnum T>
    static std::optional<T> Parse(EnumValue value) {
        return engine::enumParse<T>(value.m_Name);
    }
    template <engine::NamedEnum T>
    static std::optional<T> Parse(int value) {
        return engine::enumFromInt<T>(value);
    }
    template <engine::NamedEnum T>
    static std::optional<T> Parse(std::string_view name) {
        return engine::enumParse<T>(name);
    }
    // True when the name belongs to T; m_Value plays no part, so a value whose number fits but
    // whose name is unknown is not defined.
    template <engine::NamedEnum T>
    static bool IsDefined(EnumValue value) {
        return engine::enumParse<T>(value.m_Name).has_value();
    }
    template <engine::NamedEnum T>
    static bool IsDefined(int value) {
        return engine::enumIsDefined<T>(static_cast<std::int64_t>(value));
    }
};
