#pragma once
// Composite formatting for texts and codes: engine::format("{0} / {1:0.00MB}", done, total).
//
// A placeholder is {index[,alignment][:format]}. `alignment` pads to that width, on the left when positive
// and on the right when negative. `format` applies to numbers:
//   custom patterns  "0", "00", "0.00", "#,##0.0", "0.0%" ('0' = digit, '#' = optional digit, ',' in the
//                    integer part = thousands groups, '%' = times 100); any other characters around the
//                    pattern are kept literally ("0.00MB"); rounding is half away from zero;
//   standard forms   "D3" (integer digits), "F2" (fixed), "N0" (fixed with groups), "X4"/"x" (hex).
// "{{" and "}}" stand for braces. Text arguments ignore the format; named enums print their name.
// A bad placeholder (unclosed, stray '}', index without argument) is copied as it stands and one warning is
// logged.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/enum_names.h"

namespace engine {

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Floating, Text, Bool };

    FormatArg(bool value) : m_Kind(Kind::Bool), m_Signed(value) {}
    FormatArg(const char* text) : m_Kind(Kind::Text), m_Text(text ? text : "") {}
    FormatArg(std::string_view text) : m_Kind(Kind::Text), m_Text(text) {}
    FormatArg(const std::string& text) : m_Kind(Kind::Text), m_Text(text) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FormatArg(T value) {
        if constexpr (std::is_signed_v<T>) {
            m_Kind = Kind::Signed;
            m_Signed = value;
        } else {
            m_Kind = Kind::Unsigned;
            m_Unsigned = value;
        }
    }
    template <class T>
    requires std::is_floating_point_v<T> FormatArg(T value)
        : m_Kind(Kind::Floating), m_Floating(widen(value)) {}
    template <class E>
    requires std::is_enum_v<E> FormatArg(E value) {
        if constexpr (NamedEnum<E>) {
            if (auto name = enumName(value); !name.empty()) {
                m_Kind = Kind::Text;
                m_Text = name;
                return;
            }
        }
        m_Kind = Kind::Signed;
        m_Signed = static_cast<std::int64_t>(value);
    }

    Kind kind() const { return m_Kind; }
    std::int64_t asSigned() const { return m_Signed; }
    std::uint64_t asUnsigned() const { return m_Unsigned; }
    double asFloating() const { return m_Floating; }
    std::string_view asText() const { return m_Text; }

private:
    // A float keeps its own shortest decimal value (0.1f formats as 0.1, not 0.10000000149).
    static double widen(float value);
    static double widen(double value) { return value; }
    static double widen(long double value) { return static_cast<double>(value); }

    Kind m_Kind = Kind::Text;
    std::int64_t m_Signed = 0;
    std::uint64_t m_Unsigned = 0;
    double m_Floating = 0;
    std::string_view m_Text;  // valid for the duration of the format call
};

std::string formatArgs(std::string_view pattern, std::span<const FormatArg> args);

// One argument with a format string alone, as in "{0:0.00}" ("0.00" here).
std::string formatValue(const FormatArg& arg, std::string_view format);

template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return formatArgs(pattern, list);
}

}  // namespace engine
