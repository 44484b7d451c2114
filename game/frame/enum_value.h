#pragma once
// Any named enum value passed through a generic interface (notifications, tags, preference keys). The
// receiver turns it back into its own enum by name (EnumExtension::Parse).
#include <cstdint>
#include <string_view>

#include "engine/core/enum_names.h"

struct EnumValue {
    std::string_view m_Name;
    std::int64_t m_Value = 0;

    EnumValue() = default;
    template <engine::NamedEnum E>
    EnumValue(E value) : m_Name(engine::enumName(value)), m_Value(static_cast<std::int64_t>(value)) {}

    bool empty() const { return m_Name.empty(); }
};
