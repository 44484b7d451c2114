/*
 * Moves data between JSON values and the type-erased slots of record.h, in both directions. For
 * reading, Reader::assign switches on the slot kind and recurses through records, lists, maps and
 * optionals; nested readers share one path string and one list of mismatches, which is logged once
 * the walk is over. For writing, slotToValue builds a Value tree, with a Writer collecting the
 * fields of each record, and writeSlotText dumps it. A value of the wrong type inside a container
 * does not fail the whole read.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/json/record_value.h"

namespace engine::json {

namespace {

// Used in log lines only. Signed and unsigned integers share a name because the library's split
// between them says nothing about the text's type; the default covers its binary and discarded
// kinds.
const char* jsonTypeName(const Value& value) {
    switch (value.type()) {
        case Value::value_t::null:
            return "null";
        case Value::value_t::object:
            return "object";
        case Value::value_t::array:
            return "array";
        case Value::value_t::string:
            return "string";
        case Value::value_t::boolean:
            return "bool";
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
            return "integer";
        case Value::value_t::number_float:
            return "number";
        default:
            return "other";
    }
}

// The names are string literals, so a Mismatch can keep the bare pointer. Record and Map both
// expect a JSON object and therefore share a name.
const char* slotKindName(SlotKind kind) {
    switch (kind) {
        case SlotKind::Int32:
            return "int";
        case SlotKind::Int64:
            return "int64";
        case SlotKind::Float:
            return "float";
        case SlotKind::Double:
            return "double";
        case SlotKind::Bool:
            return "bool";
        case SlotKind::String:
            return "string";
        case SlotKind::Enum:
            return "enum";
        case SlotKind::Record:
            return "object";
        case SlotKind::List:
            return "array";
        case SlotKind::Map:
            return "object";
        case SlotKind::Optional:
            return "value or null";
        case SlotKind::Raw:
            return "any";
    }
    return "?";
}

// The text must be one number from end to end: "1.5" gives 1.5 and "1.5x" gives nothing.
// from_chars also reads "inf" and "nan", which the isfinite test turns away.
std::optional<double> numberFromText(const std::string& text) {
    double result = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, result);
    if (error != std::errc() || stop != end || text.empty() || !std::isfinite(result))
        return std::nullopt;
    return result;
}

// Booleans are not numbers to the library, so true gives nothing. An integer beyond 2^53 may be
// rounded, which is why integer slots go through toInt64 instead.
std::optional<double> toDouble(const Value& value) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return numberFromText(value.get_ref<const std::string&>());
    return std::nullopt;
}

// Writes `value` as an I, or returns false and leaves the target untouched when it is out of
// range: for int8, 127 is stored and 128 refused; for uint8, -1 is refused. The bytes are copied
// because the target may be an enum, whose real type is not known here.
template <class I>
bool storeInteger(void* ptr, std::int64_t value) {
    if (value < static_cast<std::int64_t>(std::numeric_limits<I>::min()))
        return false;
    // For uint64 the upper check must be left out: its maximum cast to int64 is -1, so the
    // comparison would refuse every value from 0 up. No int64 that passed the lower check can be
    // too large for it anyway.
    if constexpr (sizeof(I) == 8 && !std::is_signed_v<I>) {
        // value >= 0 here
    } else {
        if (value > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
            return false;
    }
    I narrowed = static_cast<I>(value);
    std::memcpy(ptr, &narrowed, sizeof(I));
    return true;
}

// Picks the integer type from the size and signedness that slotOf noted. Only the range is
// checked, so a number that fits but matches no enumerator is stored too.
bool storeEnum(const Slot& slot, std::int64_t value) {
    switch (slot.m_EnumBytes) {
        case 1:
            return slot.m_EnumSigned ? storeInteger<std::int8_t>(slot.m_Ptr, value)
                                     : storeInteger<std::uint8_t>(slot.m_Ptr, value);
        case 2:
            return slot.m_EnumSigned ? storeInteger<std::int16_t>(slot.m_Ptr, value)
                                     : storeInteger<std::uint16_t>(slot.m_Ptr, value);
        case 4:
            return slot.m_EnumSigned ? storeInteger<std::int32_t>(slot.m_Ptr, value)
                                     : storeInteger<std::uint32_t>(slot.m_Ptr, value);
        case 8:
            return slot.m_EnumSigned ? storeInteger<std::int64_t>(slot.m_Ptr, value)
                                     : storeInteger<std::uint64_t>(slot.m_Ptr, value);
        default:
            return false;
    }
}

// The reading side of storeInteger: the bytes are copied into a real I, so the enum is never
// accessed through a pointer to another type.
template <class I>
Value loadInteger(const void* ptr) {
    I value;
    std::memcpy(&value, ptr, sizeof(I));
    return Value(value);
}

// Must choose the same integer type as storeEnum, or a value would change between writing and
// reading. Here the default stands for eight bytes.
Value loadEnum(const Slot& slot) {
    switch (slot.m_EnumBytes) {
        case 1:
            return slot.m_EnumSigned ? loadInteger<std::int8_t>(slot.m_Ptr)
                                     : loadInteger<std::uint8_t>(slot.m_Ptr);
        case 2:
            return slot.m_EnumSigned ? loadInteger<std::int16_t>(slot.m_Ptr)
                                     : loadInteger<std::uint16_t>(slot.m_Ptr);
        case 4:
            return slot.m_EnumSigned ? loadInteger<std::int32_t>(slot.m_Ptr)
                                     : loadInteger<std::uint32_t>(slot.m_Ptr);
        default:
            return slot.m_EnumSigned ? loadInteger<std::int64_t>(slot.m_Ptr)
                                     : loadInteger<std::uint64_t>(slot.m_Ptr);
    }
}

// The double whose shortest form is the float's shortest form, so 0.1f is written as 0.1.
double floatForWriting(float value) {
    // Widening 0.1f directly gives 0.10000000149011612. Instead to_chars makes the shortest text
    // "0.1", and reading that as a double gives the 0.1 that is then written.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // The plain widened value is the fallback if to_chars reports an error.
    double result = value;
    if (error == std::errc())
        std::from_chars(buffer, end, result);
    return result;
}

class Reader;

// One value that did not fit its slot. The path is a copy, since the reader goes on changing the
// shared one.
struct Mismatch {
    std::string m_Path;
    const char* m_Expected;
    const char* m_Found;
};

// Assigns JSON values to slots. It owns none of the three things it refers to, so they must
// outlive it. Only `field` looks into m_Object; `assign` works on the value it is given, so a
// Reader may also be made over an array or a scalar.
class Reader final : public FieldVisitor {
public:
    Reader(const Value& object, std::string& path, std::vector<Mismatch>& mismatches)
        : m_Object(object), m_Path(path), m_Mismatches(mismatches) {}

    void field(const char* name, Slot slot) override {
        auto found = m_Object.find(name);
        // A missing key is no mismatch: the field keeps its value and nothing is logged.
        if (found == m_Object.end())
            return;
        // The path grows for this field and is cut back to `mark` afterwards, so siblings start
        // from the same prefix. Field b inside a gives "a.b"; at the top level, where the path is
        // empty, no dot is added.
        std::size_t mark = m_Path.size();
        if (!m_Path.empty())
            m_Path += '.';
        m_Path += name;
        assign(slot, *found);
        m_Path.resize(mark);
    }

    bool assign(Slot slot, const Value& value);

private:
    // Only collects; the functions that start the walk do the logging, because they know the name
    // of the input.
    void mismatch(const Slot& slot, const Value& value) {
        m_Mismatches.push_back({m_Path, slotKindName(slot.m_Kind), jsonTypeName(value)});
    }

    const Value& m_Object;
    std::string& m_Path;
    std::vector<Mismatch>& m_Mismatches;
};

// Returns whether the value fitted the slot. A scalar slot is written only if it did. A record,
// list or map returns true once the outer shape fits, even if some inner values did not; those are
// found in m_Mismatches.
bool Reader::assign(Slot slot, const Value& value) {
    bool ok = true;
    switch (slot.m_Kind) {
        case SlotKind::Int32: {
            auto number = toInt64(value);
            // The number is read as 64 bits first and then checked against 32, so 3000000000 is a
            // mismatch and not a wrapped value.
            ok = number && storeInteger<std::int32_t>(slot.m_Ptr, *number);
            break;
        }
        case SlotKind::Int64: {
            auto number = toInt64(value);
            if (number)
                *static_cast<std::int64_t*>(slot.m_Ptr) = *number;
            ok = number.has_value();
            break;
        }
        case SlotKind::Float: {
            auto number = toDouble(value);
            // Tested after narrowing, because a finite double need not be a finite float.
            ok = number && std::isfinite(static_cast<float>(*number));
            if (ok)
                *static_cast<float*>(slot.m_Ptr) = static_cast<float>(*number);
            break;
        }
        case SlotKind::Double: {
            auto number = toDouble(value);
            if (number)
                *static_cast<double*>(slot.m_Ptr) = *number;
            ok = number.has_value();
            break;
        }
        case SlotKind::Bool:
            // Only true and false count; 0, 1 and "true" are mismatches, although numeric slots do
            // accept digit strings.
            ok = value.is_boolean();
            if (ok)
                *static_cast<bool*>(slot.m_Ptr) = value.get<bool>();
            break;
        case SlotKind::String:
            ok = value.is_string();
            if (ok)
                *static_cast<std::string*>(slot.m_Ptr) = value.get_ref<const std::string&>();
            break;
        case SlotKind::Enum: {
            auto number = toInt64(value);
            ok = number && storeEnum(slot, *number);
            break;
        }
        case SlotKind::Raw:
            // Any value fits, so this kind never reports a mismatch. A JSON null is kept as the
            // text "null", which is not the empty text that means absent.
            static_cast<RawJson*>(slot.m_Ptr)->m_Text = dump(value);
            break;
        case SlotKind::Record: {
            ok = value.is_object();
            if (ok) {
                // m_Object is fixed for each Reader, so a nested object needs its own. Sharing the
                // path and the list keeps the full path in the reports and gathers them in one
                // place.
                Reader nested(value, m_Path, m_Mismatches);
                slot.m_Ops->m_Visit(slot.m_Ptr, nested);
            }
            break;
        }
        case SlotKind::List: {
            ok = value.is_array();
            if (!ok)
                break;
            // Cleared only after the type check, so a value that is no array leaves the old list
            // as it was.
            slot.m_Ops->m_Clear(slot.m_Ptr);
            std::size_t mark = m_Path.size();
            std::size_t index = 0;
            for (const auto& element : value) {
                m_Path += '[';
                // The index counts the elements of the JSON array, not those kept. Reading
                // [1,"x",3] into a list of int32 keeps 1 and 3 and reports the path [1] for "x".
                m_Path += std::to_string(index++);
                m_Path += ']';
                // An element of the wrong type is left out rather than kept as a default.
                if (!assign(slot.m_Ops->m_Append(slot.m_Ptr), element))
                    slot.m_Ops->m_PopBack(slot.m_Ptr);
                m_Path.resize(mark);
            }
            // Returns here because the elements have reported their own mismatches and the list
            // itself fitted.
            return true;
        }
        case SlotKind::Map: {
            ok = value.is_object();
            if (!ok)
                break;
            slot.m_Ops->m_Clear(slot.m_Ptr);
            std::size_t mark = m_Path.size();
            for (const auto& [key, element] : value.items()) {
                m_Path += '.';
                m_Path += key;
                // The entry is made before its value is checked. If the value does not fit, the
                // key therefore stays in the map with the default value that m_Insert gave it,
                // unlike a list element, which is dropped.
                Slot target = slot.m_Ops->m_Insert(slot.m_Ptr, key);
                assign(target, element);
                m_Path.resize(mark);
            }
            return true;
        }
        case SlotKind::Optional: {
            if (value.is_null()) {
                slot.m_Ops->m_Clear(slot.m_Ptr);
                return true;
            }
            // m_Emplace has to create a value before anything can be assigned to it. If the
            // assignment fails, an optional that was empty is emptied again, and one that held a
            // value keeps it.
            bool wasEmpty = !slot.m_Ops->m_Has(slot.m_Ptr);
            ok = assign(slot.m_Ops->m_Emplace(slot.m_Ptr), value);
            if (!ok && wasEmpty)
                slot.m_Ops->m_Clear(slot.m_Ptr);
            return ok;  // the inner assign reported the mismatch
        }
    }
    if (!ok)
        mismatch(slot, value);
    return ok;
}

// Adds each visited field to one JSON object. Value keeps insertion order, so the members come out
// in the order in which the record visits its fields.
class Writer final : public FieldVisitor {
public:
    explicit Writer(Value& object) : m_Object(object) {}
    void field(const char* name, Slot slot) override { m_Object.emplace(name, slotToValue(slot)); }

private:
    Value& m_Object;
};

// Writes one debug line for each mismatch. The fourth element's field ID gives the path "[3].ID";
// an empty path means the outermost value itself did not fit and is shown as "value".
void logMismatches(const std::vector<Mismatch>& mismatches, std::string_view what) {
    for (const auto& mismatch : mismatches) {
        logDebug(std::string(what) + ": " + (mismatch.m_Path.empty() ? "value" : mismatch.m_Path) +
                 ": expected " + mismatch.m_Expected + ", found " + mismatch.m_Found + "; kept as it was");
    }
}

}  // namespace

// `path` seeds the reported paths, so a caller that assigns one part of a larger document can have
// the log name the full place.
bool assignSlot(Slot slot, const Value& value, std::string_view path) {
    std::string currentPath(path);
    std::vector<Mismatch> mismatches;
    Reader reader(value, currentPath, mismatches);
    bool ok = reader.assign(slot, value);
    logMismatches(mismatches, "json");
    return ok;
}

// Builds the JSON value of a slot and recurses for containers. The slot's pointer is not const,
// but nothing behind it is changed here, which writeRecord relies on when it passes a const
// record.
Value slotToValue(Slot slot) {
    switch (slot.m_Kind) {
        case SlotKind::Int32:
            return Value(*static_cast<const std::int32_t*>(slot.m_Ptr));
        case SlotKind::Int64:
            return Value(*static_cast<const std::int64_t*>(slot.m_Ptr));
        case SlotKind::Float: {
            float value = *static_cast<const float*>(slot.m_Ptr);
            // JSON has no NaN or infinity, so null is written. Reading that null back is a
            // mismatch, and the field then keeps the value it had.
            if (!std::isfinite(value))
                return Value(nullptr);
            return Value(floatForWriting(value));
        }
        case SlotKind::Double: {
            double value = *static_cast<const double*>(slot.m_Ptr);
            if (!std::isfinite(value))
                return Value(nullptr);
            return Value(value);
        }
        case SlotKind::Bool:
            return Value(*static_cast<const bool*>(slot.m_Ptr));
        case SlotKind::String:
            return Value(*static_cast<const std::string*>(slot.m_Ptr));
        case SlotKind::Enum:
            return loadEnum(slot);
        case SlotKind::Raw: {
            const auto& text = static_cast<const RawJson*>(slot.m_Ptr)->m_Text;
            if (text.empty())
                return Value(nullptr);
            // The kept text is parsed again so that it joins the tree as a real value. Text that
            // does not parse becomes null without a log line and cannot spoil the document around
            // it.
            ParseError error;
            auto parsed = parse(text, error);
            return parsed ? std::move(*parsed) : Value(nullptr);
        }
        case SlotKind::Record: {
            Value object = Value::object();
            Writer writer(object);
            slot.m_Ops->m_Visit(slot.m_Ptr, writer);
            return object;
        }
        case SlotKind::List: {
            Value array = Value::array();
            std::size_t size = slot.m_Ops->m_Size(slot.m_Ptr);
            for (std::size_t i = 0; i < size; ++i)
                array.push_back(slotToValue(slot.m_Ops->m_At(slot.m_Ptr, i)));
            return array;
        }
        case SlotKind::Map: {
            Value object = Value::object();
            // m_ForEach takes a plain function pointer, so the lambda can capture nothing; the
            // target object travels through `context`.
            slot.m_Ops->m_ForEach(
                slot.m_Ptr,
                [](void* context, std::string_view key, Slot value) {
                    static_cast<Value*>(context)->emplace(std::string(key), slotToValue(value));
                },
                &object);
            return object;
        }
        case SlotKind::Optional:
            // This check must come first: m_Emplace would otherwise create a default value in an
            // empty optional. On a filled one it just returns the slot of the contained value.
            if (!slot.m_Ops->m_Has(slot.m_Ptr))
                return Value(nullptr);
            return slotToValue(slot.m_Ops->m_Emplace(slot.m_Ptr));
    }
    return Value(nullptr);
}

// Returns false for malformed text, which `parse` has already logged, and for an outer value of
// the wrong type. Inner mismatches still give true.
bool overwriteSlotFromText(Slot slot, std::string_view text, std::string_view what) {
    auto parsed = parse(text, what);
    if (!parsed)
        return false;
    bool container =
        slot.m_Kind == SlotKind::Record || slot.m_Kind == SlotKind::List || slot.m_Kind == SlotKind::Map;
    const char* expected = slotKindName(slot.m_Kind);
    // Only meaningful for the three container kinds, hence the test of `container` below; other
    // kinds are checked by `assign`. A wrong outer shape is caught here before anything is written
    // and gets a warning, while inner mismatches get debug lines.
    bool fits = slot.m_Kind == SlotKind::List ? parsed->is_array() : parsed->is_object();
    if (container && !fits) {
        logWarning(std::string(what) + ": expected a JSON " + expected + ", found " + jsonTypeName(*parsed));
        return false;
    }
    std::string path;
    std::vector<Mismatch> mismatches;
    Reader reader(*parsed, path, mismatches);
    bool ok = reader.assign(slot, *parsed);
    logMismatches(mismatches, what);
    return ok;
}

// The depth limit of `dump` applies to the whole tree, so a slot nested beyond kMAX_DEPTH is
// written as "null".
std::string writeSlotText(Slot slot) {
    return dump(slotToValue(slot));
}

}  // namespace engine::json
