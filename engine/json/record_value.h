#pragma once
// Record mapping to and from an already parsed `json::Value` (for code that handles the document itself, such
// as merging a server answer member by member). Heavy: include it in .cpp files only.
#include <optional>

#include "engine/json/json.h"
#include "engine/json/record.h"

namespace engine::json {

// Non-template core. `assignSlot` returns false and leaves the value as it was when the JSON type does not
// fit.
bool assignSlot(Slot slot, const Value& value, std::string_view path);
Value slotToValue(Slot slot);

template <class T>
bool overwrite(T& field, const Value& value) {
    return assignSlot(slotOf(field), value, "");
}

template <Record T>
std::optional<T> fromValue(const Value& value) {
    if (!value.is_object())
        return std::nullopt;
    T record{};
    assignSlot(slotOf(record), value, "");
    return record;
}

template <class T>
Value toValue(const T& field) {
    return slotToValue(slotOf(field));
}

}  // namespace engine::json
