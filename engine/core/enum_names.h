#pragma once
// Names of enum values. Declare the enum as usual, then list its values once:
//
//   enum class kTYPE { None = 0, Base64 = 1, MD5 = 2 };
//   STORY_ENUM_NAMES(kTYPE, None, Base64, MD5)              // at namespace scope, after the enum
//
//   struct UILobby { enum class kNOTIFY { Refresh, Close };
//                    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Refresh, Close) };
//
// Then engine::enumName(kTYPE::Base64) == "Base64", engine::enumParse<kTYPE>("MD5"), engine::enumFromInt,
// engine::enumIsDefined, engine::enumConvert<To>(from) (the value of To with the same name).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/core/for_each_macro.h"

namespace engine {

template <class E>
struct EnumEntry {
    std::string_view m_Name;
    E m_Value;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    storyEnumNames(E{});
};

// Every named value, in declaration order of the list.
template <NamedEnum E>
constexpr auto enumEntries() {
    return storyEnumNames(E{});
}

template <NamedEnum E>
constexpr std::size_t enumCount() {
    return enumEntries<E>().size();
}

// The name of `value`; empty when the value has no name.
template <NamedEnum E>
constexpr std::string_view enumName(E value) {
    for (const auto& entry : enumEntries<E>()) {
        if (entry.m_Value == value)
            return entry.m_Name;
    }
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> enumParse(std::string_view name) {
    for (const auto& entry : enumEntries<E>()) {
        if (entry.m_Name == name)
            return entry.m_Value;
    }
    return std::nullopt;
}

template <NamedEnum E>
constexpr bool enumIsDefined(E value) {
    return !enumName(value).empty();
}

template <NamedEnum E>
constexpr bool enumIsDefined(std::int64_t value) {
    for (const auto& entry : enumEntries<E>()) {
        if (static_cast<std::int64_t>(entry.m_Value) == value)
            return true;
    }
    return false;
}

// The named value with this number; nothing when no named value has it.
template <NamedEnum E>
constexpr std::optional<E> enumFromInt(std::int64_t value) {
    for (const auto& entry : enumEntries<E>()) {
        if (static_cast<std::int64_t>(entry.m_Value) == value)
            return entry.m_Value;
    }
    return std::nullopt;
}

// The value of `To` whose name is the name of `from`.
template <NamedEnum To, NamedEnum From>
constexpr std::optional<To> enumConvert(From from) {
    std::string_view name = enumName(from);
    if (name.empty())
        return std::nullopt;
    return enumParse<To>(name);
}

template <NamedEnum E>
constexpr auto enumToInt(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}

}  // namespace engine

#define STORY_DETAIL_ENUM_ENTRY(E, value) ::engine::EnumEntry<E>{#value, E::value},

#define STORY_ENUM_NAMES(E, ...)                                                         \
    [[maybe_unused]] inline constexpr auto storyEnumNames(E) {                           \
        return std::array{STORY_FOR_EACH_WITH(STORY_DETAIL_ENUM_ENTRY, E, __VA_ARGS__)}; \
    }

#define STORY_ENUM_NAMES_IN_CLASS(E, ...)                                                \
    [[maybe_unused]] friend constexpr auto storyEnumNames(E) {                           \
        return std::array{STORY_FOR_EACH_WITH(STORY_DETAIL_ENUM_ENTRY, E, __VA_ARGS__)}; \
    }
