#pragma once
// Records mapped to JSON objects by field name. A record lists its fields once:
//
//   struct SettingData {
//       int BGM_VOLUMN = 100;
//       bool IS_PUSH = true;
//       STORY_RECORD(SettingData, BGM_VOLUMN, IS_PUSH)
//   };
//
// Reading ignores unknown keys, keeps the current value for missing keys and for values of the wrong JSON
// type (digit strings are accepted for numeric fields); a nested object overwrites its record field by field;
// a list or map value replaces the whole container. Writing is compact, in declaration order, enums as
// integers, floats in their shortest round-trip form, text as raw UTF-8.
//
// This header does not include the JSON library: record declarations are included widely. The mapping itself
// lives in one translation unit behind the type-erased `Slot`; `engine/json/record_value.h` adds the
// functions that take or give a `json::Value`.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/for_each_macro.h"
#include "engine/core/ordered_map.h"

namespace engine::json {

class FieldVisitor;

// A member kept as compact JSON text, whatever its shape (for parts the reader passes on untouched).
struct RawJson {
    std::string m_Text;  // empty = absent
    bool operator==(const RawJson&) const = default;
};

enum class SlotKind : std::uint8_t {
    Int32,
    Int64,
    Float,
    Double,
    Bool,
    String,
    Enum,
    Record,
    List,
    Map,
    Optional,
    Raw
};

struct Slot;

// Operations on the value behind a slot whose type the mapper does not know.
struct SlotOps {
    void (*m_Visit)(void* record, FieldVisitor& visitor) = nullptr;  // Record
    std::size_t (*m_Size)(const void* container) = nullptr;          // List, Map
    void (*m_Clear)(void* container) = nullptr;                      // List, Map, Optional (reset)
    Slot (*m_Append)(void* list) = nullptr;                          // List: new default element at the end
    Slot (*m_At)(void* list, std::size_t index) = nullptr;           // List
    void (*m_PopBack)(void* list) = nullptr;                         // List
    Slot (*m_Insert)(void* map, std::string_view key) = nullptr;  // Map: value under key, added when missing
    // Map: calls fn(context, key, value) for every entry in iteration order.
    void (*m_ForEach)(void* map, void (*fn)(void* context, std::string_view key, Slot value),
                      void* context) = nullptr;
    bool (*m_Has)(const void* optional) = nullptr;  // Optional
    Slot (*m_Emplace)(void* optional) = nullptr;    // Optional: the contained value, default-made when empty
};

struct Slot {
    SlotKind m_Kind;
    void* m_Ptr;
    const SlotOps* m_Ops = nullptr;
    std::uint8_t m_EnumBytes = 0;  // Enum: size of the underlying type
    bool m_EnumSigned = false;     // Enum: whether the underlying type is signed
};

// Receives each field of a record in declaration order.
class FieldVisitor {
public:
    virtual void field(const char* name, Slot slot) = 0;

protected:
    ~FieldVisitor() = default;
};

template <class T>
concept Record = requires(T& record, FieldVisitor& visitor) {
    record.storyVisitFields(visitor);
};

template <class T>
Slot slotOf(T& value);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class E, class C, class A>
struct IsStringMap<std::map<std::string, E, C, A>> : std::true_type {};
template <class E>
struct IsStringMap<engine::OrderedMap<std::string, E>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

template <class R>
inline const SlotOps kRECORD_OPS{.m_Visit = [](void* record, FieldVisitor& visitor) {
    static_cast<R*>(record)->storyVisitFields(visitor);
}};

template <class L>
inline const SlotOps kLIST_OPS{
    .m_Size = [](const void* list) { return static_cast<const L*>(list)->size(); },
    .m_Clear = [](void* list) { static_cast<L*>(list)->clear(); },
    .m_Append = [](void* list) { return slotOf(static_cast<L*>(list)->emplace_back()); },
    .m_At = [](void* list, std::size_t index) { return slotOf((*static_cast<L*>(list))[index]); },
    .m_PopBack = [](void* list) { static_cast<L*>(list)->pop_back(); },
};

template <class M>
inline const SlotOps kMAP_OPS{
    .m_Size = [](const void* map) { return static_cast<const M*>(map)->size(); },
    .m_Clear = [](void* map) { static_cast<M*>(map)->clear(); },
    .m_Insert = [](void* map,
                   std::string_view key) { return slotOf((*static_cast<M*>(map))[std::string(key)]); },
    .m_ForEach =
        [](void* map, void (*fn)(void*, std::string_view, Slot), void* context) {
            for (auto& entry : *static_cast<M*>(map))
                fn(context, entry.first, slotOf(entry.second));
        },
};

template <class O>
inline const SlotOps kOPTIONAL_OPS{
    .m_Clear = [](void* optional) { static_cast<O*>(optional)->reset(); },
    .m_Has = [](const void* optional) { return static_cast<const O*>(optional)->has_value(); },
    .m_Emplace =
        [](void* optional) {
            auto& value = *static_cast<O*>(optional);
            if (!value)
                value.emplace();
            return slotOf(*value);
        },
};

template <class T>
inline constexpr bool kALWAYS_FALSE = false;

}  // namespace detail

// The slot for a field of any supported kind; an unsupported type does not compile.
template <class T>
Slot slotOf(T& value) {
    using V = std::remove_cv_t<T>;
    void* ptr = const_cast<V*>(&value);
    if constexpr (std::is_same_v<V, bool>) {
        return {SlotKind::Bool, ptr};
    } else if constexpr (std::is_enum_v<V>) {
        using U = std::underlying_type_t<V>;
        return {SlotKind::Enum, ptr, nullptr, static_cast<std::uint8_t>(sizeof(U)), std::is_signed_v<U>};
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) == 4) {
        return {SlotKind::Int32, ptr};
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V> && sizeof(V) == 8) {
        return {SlotKind::Int64, ptr};
    } else if constexpr (std::is_same_v<V, float>) {
        return {SlotKind::Float, ptr};
    } else if constexpr (std::is_same_v<V, double>) {
        return {SlotKind::Double, ptr};
    } else if constexpr (std::is_same_v<V, std::string>) {
        return {SlotKind::String, ptr};
    } else if constexpr (std::is_same_v<V, RawJson>) {
        return {SlotKind::Raw, ptr};
    } else if constexpr (Record<V>) {
        return {SlotKind::Record, ptr, &detail::kRECORD_OPS<V>};
    } else if constexpr (detail::IsVector<V>::value) {
        return {SlotKind::List, ptr, &detail::kLIST_OPS<V>};
    } else if constexpr (detail::IsStringMap<V>::value) {
        return {SlotKind::Map, ptr, &detail::kMAP_OPS<V>};
    } else if constexpr (detail::IsOptional<V>::value) {
        return {SlotKind::Optional, ptr, &detail::kOPTIONAL_OPS<V>};
    } else {
        static_assert(detail::kALWAYS_FALSE<V>, "this type cannot be a record field");
    }
}

// Non-template core (record_mapper.cpp). `what` names the input in log lines.
bool overwriteSlotFromText(Slot slot, std::string_view text, std::string_view what);
std::string writeSlotText(Slot slot);

// The record read from a JSON object (defaults for missing keys), or nothing for malformed text or a
// non-object.
template <Record T>
std::optional<T> readRecord(std::string_view text, std::string_view what = "record") {
    T record{};
    if (!overwriteSlotFromText(slotOf(record), text, what))
        return std::nullopt;
    return record;
}

// Overwrites only the fields whose keys the object names. Returns false (record unchanged) for malformed
// text.
template <Record T>
bool overwriteRecord(T& record, std::string_view text, std::string_view what = "record") {
    return overwriteSlotFromText(slotOf(record), text, what);
}

// A list of records from a JSON array (the tables); elements that are not objects are skipped.
template <Record T>
std::optional<std::vector<T>> readRecordList(std::string_view text, std::string_view what = "table") {
    std::vector<T> list;
    if (!overwriteSlotFromText(slotOf(list), text, what))
        return std::nullopt;
    return list;
}

// Compact JSON of the record, fields in declaration order.
template <Record T>
std::string writeRecord(const T& record) {
    return writeSlotText(slotOf(record));
}

template <Record T>
std::string writeRecordList(const std::vector<T>& list) {
    return writeSlotText(slotOf(list));
}

}  // namespace engine::json

#define STORY_DETAIL_RECORD_FIELD(member) visitor.field(#member, ::engine::json::slotOf(member));

// Declares the JSON fields of a record, in the order they are written. Place inside the struct.
#define STORY_RECORD(Type, ...)                                    \
    static constexpr std::string_view storyRecordName() {          \
        return #Type;                                              \
    }                                                              \
    void storyVisitFields(::engine::json::FieldVisitor& visitor) { \
        STORY_FOR_EACH(STORY_DETAIL_RECORD_FIELD, __VA_ARGS__)     \
    }
