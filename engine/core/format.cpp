/*
 * Formats single values and whole patterns with numbered placeholders. formatArgs splits a pattern
 * into literal text and placeholders, and formatChecked turns each argument into text: plain, by a
 * letter form such as "F2", or by a digit pattern such as "#,##0.0". Both number forms go through
 * toDecimal, which yields decimal digits as strings, so rounding, padding and grouping are done on
 * text. Problems never stop the output; they come back as a flag or message, and the two public
 * functions log them.
 */
#include "engine/core/format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/log.h"

namespace engine {

// Goes through the shortest text that names the float, so that 0.1f becomes the double 0.1 and not
// 0.10000000149. Without this, the extra digits would show up in the formatted output.
double FormatArg::widen(float value) {
    if (!std::isfinite(value))
        return static_cast<double>(value);
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double result = value;
    if (error == std::errc())
        std::from_chars(buffer, end, result);
    return result;
}

namespace {

// A non-negative decimal number split into its integer digits and exactly `fractionDigits` fraction digits.
struct Decimal {
    bool m_Negative = false;
    std::string m_Integer;   // at least "0"
    std::string m_Fraction;  // exactly the requested digit count
};

bool isZero(const Decimal& d) {
    for (char c : d.m_Integer)
        if (c != '0')
            return false;
    for (char c : d.m_Fraction)
        if (c != '0')
            return false;
    return true;
}

// Rounds the digit string `digits` (integer digits followed by fraction digits) at `keep` fraction digits,
// half away from zero.
Decimal roundDigits(bool negative, std::string integer, std::string fraction, int keep) {
    // The first dropped digit alone decides, and it must be read before the resize cuts it off.
    // With keep 2, "125" has '5' at index 2 and becomes "13".
    bool up = static_cast<int>(fraction.size()) > keep && fraction[keep] >= '5';
    fraction.resize(keep, '0');
    // Adds one to the last kept digit and carries through the nines. For 9.99 at one digit, the
    // fraction "9" turns to "0", the integer "9" turns to "0", and a new '1' in front gives 10.0.
    // With keep 0 the carry starts in the integer part.
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (fraction[i] == '9') {
                fraction[i] = '0';
            } else {
                ++fraction[i];
                break;
            }
        }
        if (i < 0) {
            int j = static_cast<int>(integer.size()) - 1;
            for (; j >= 0; --j) {
                if (integer[j] == '9') {
                    integer[j] = '0';
                } else {
                    ++integer[j];
                    break;
                }
            }
            if (j < 0)
                integer.insert(integer.begin(), '1');
        }
    }
    // A value that rounds to zero loses its sign, so -0.004 as "F2" gives "0.00" and not "-0.00".
    Decimal d{negative, std::move(integer), std::move(fraction)};
    if (isZero(d))
        d.m_Negative = false;
    return d;
}

std::string magnitudeDigits(std::uint64_t magnitude) {
    return std::to_string(magnitude);
}

// `arg` as a decimal with `fractionDigits` digits after the point, times 100 when `percent`.
Decimal toDecimal(const FormatArg& arg, int fractionDigits, bool percent) {
    switch (arg.kind()) {
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Bool: {
            std::int64_t v = arg.asSigned();
            // Negating in unsigned arithmetic also works for the smallest 64-bit integer, whose
            // positive counterpart does not fit in a signed one.
            std::uint64_t magnitude =
                v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
            std::string integer = magnitudeDigits(magnitude);
            // Appending two zeros multiplies by 100 with no risk of overflow. Zero is left out so
            // that it stays "0" and not "000".
            if (percent && magnitude != 0)
                integer += "00";
            return roundDigits(v < 0, integer, "", fractionDigits);
        }
        case FormatArg::Kind::Unsigned: {
            std::string integer = magnitudeDigits(arg.asUnsigned());
            if (percent && arg.asUnsigned() != 0)
                integer += "00";
            return roundDigits(false, integer, "", fractionDigits);
        }
        default:
            break;
    }
    double value = arg.asFloating();
    if (percent)
        value *= 100.0;
    // The sign is kept apart so that the text below holds only digits and a point.
    bool negative = std::signbit(value);
    value = std::fabs(value);
    // Twenty digits past the ones we keep: only an exact tie can then round the wrong way, and ties round up.
    int precision = fractionDigits + 20;
    // The largest double has 309 integer digits, so 400 leaves room for them and the point beside
    // the fraction digits.
    std::string buffer(400 + precision, '\0');
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    if (error != std::errc())
        return roundDigits(negative, "0", "", fractionDigits);
    std::string_view text(buffer.data(), end - buffer.data());
    auto point = text.find('.');
    std::string integer(text.substr(0, point));
    std::string fraction(point == std::string_view::npos ? "" : text.substr(point + 1));
    return roundDigits(negative, integer, fraction, fractionDigits);
}

// Puts a comma wherever the number of digits still to come is a multiple of three: "1234567"
// becomes "1,234,567". The input must hold digits only, as a sign would be counted as one.
std::string groupThousands(const std::string& integer) {
    std::string out;
    int count = static_cast<int>(integer.size());
    for (int i = 0; i < count; ++i) {
        out += integer[i];
        int left = count - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += ',';
    }
    return out;
}

bool isNumber(const FormatArg& arg) {
    return arg.kind() == FormatArg::Kind::Signed || arg.kind() == FormatArg::Kind::Unsigned ||
           arg.kind() == FormatArg::Kind::Floating;
}

std::string plain(const FormatArg& arg) {
    switch (arg.kind()) {
        case FormatArg::Kind::Signed:
            return std::to_string(arg.asSigned());
        case FormatArg::Kind::Unsigned:
            return std::to_string(arg.asUnsigned());
        case FormatArg::Kind::Bool:
            return arg.asSigned() ? "true" : "false";
        case FormatArg::Kind::Text:
            return std::string(arg.asText());
        case FormatArg::Kind::Floating: {
            double v = arg.asFloating();
            if (std::isnan(v))
                return "NaN";
            if (std::isinf(v))
                return v < 0 ? "-Infinity" : "Infinity";
            char buffer[64];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double.
            auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), v);
            return std::string(buffer, end);
        }
    }
    return {};
}

std::string nonFinite(double v) {
    if (std::isnan(v))
        return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

bool nonFiniteArg(const FormatArg& arg) {
    return arg.kind() == FormatArg::Kind::Floating && !std::isfinite(arg.asFloating());
}

// "D3", "F2", "N0", "X4": true when `format` is such a form (then `out` holds the result).
bool standardFormat(const FormatArg& arg, std::string_view format, std::string& out, bool& bad) {
    // One letter and at most two digits, so the precision cannot exceed 99. Returning false hands
    // the format to customFormat, as happens with "0.00", which does not start with a letter.
    if (format.empty() || format.size() > 3)
        return false;
    char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
        return false;
    // -1 means that no precision was given, which "F" must tell apart from "F0".
    int digits = -1;
    if (format.size() > 1) {
        digits = 0;
        for (char c : format.substr(1)) {
            if (c < '0' || c > '9')
                return false;
            digits = digits * 10 + (c - '0');
        }
    }
    // Infinity and NaN have no digits to lay out, so they are answered before toDecimal or the hex
    // branch sees them.
    if (nonFiniteArg(arg)) {
        out = nonFinite(arg.asFloating());
        return true;
    }
    switch (letter) {
        case 'D':
        case 'd': {
            // A floating value is rounded to a whole number first, so 2.5 gives "3". The padding
            // counts digits without the sign: -7 as "D3" is "-007".
            Decimal d = toDecimal(arg, 0, false);
            if (digits > static_cast<int>(d.m_Integer.size()))
                d.m_Integer.insert(0, digits - d.m_Integer.size(), '0');
            out = (d.m_Negative ? "-" : "") + d.m_Integer;
            return true;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            Decimal d = toDecimal(arg, digits < 0 ? 2 : digits, false);
            std::string integer =
                (letter == 'N' || letter == 'n') ? groupThousands(d.m_Integer) : d.m_Integer;
            out = (d.m_Negative ? "-" : "") + integer + (d.m_Fraction.empty() ? "" : "." + d.m_Fraction);
            return true;
        }
        case 'X':
        case 'x': {
            if (arg.kind() == FormatArg::Kind::Floating) {
                bad = true;
                out = plain(arg);
                return true;
            }
            // A negative number shows its 64-bit two's complement pattern, so -1 as "X" gives
            // sixteen F digits.
            std::uint64_t bits = arg.kind() == FormatArg::Kind::Unsigned
                                     ? arg.asUnsigned()
                                     : static_cast<std::uint64_t>(arg.asSigned());
            char buffer[32];
            auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), bits, 16);
            std::string hex(buffer, end);
            // to_chars writes lowercase hex digits, so only 'X' needs a change.
            if (letter == 'X')
                for (char& c : hex)
                    if (c >= 'a' && c <= 'f')
                        c = static_cast<char>(c - 'a' + 'A');
            if (digits > static_cast<int>(hex.size()))
                hex.insert(0, digits - hex.size(), '0');
            out = hex;
            return true;
        }
        default:
            // An unknown standard form such as "E2" or "G": plain text, and the caller logs it.
            bad = true;
            out = plain(arg);
            return true;
    }
}

bool isPatternChar(char c) {
    return c == '0' || c == '#' || c == '.' || c == ',';
}

// Literal text of a pattern's prefix or suffix: quotes and backslashes removed; '%' marks percent.
std::string literalPart(std::string_view part, bool& percent) {
    std::string out;
    for (std::size_t i = 0; i < part.size(); ++i) {
        char c = part[i];
        // An escaped character is copied without being looked at, so "\%" prints a percent sign
        // without multiplying by 100. Quoted text works the same way.
        if (c == '\\' && i + 1 < part.size()) {
            out += part[++i];
        } else if (c == '\'' || c == '"') {
            auto close = part.find(c, i + 1);
            // A quote that is never closed runs to the end of the part.
            if (close == std::string_view::npos)
                close = part.size();
            out += part.substr(i + 1, close - i - 1);
            i = close;
        } else {
            if (c == '%')
                percent = true;
            out += c;
        }
    }
    return out;
}

// Splits the format into a literal prefix, the first run of pattern characters and a literal
// suffix. For 12.3456 with "#,##0.0#%", the percent sign makes it 1234.56, the comma turns on
// grouping, and one to two fraction digits are allowed, which gives "1,234.56%".
std::string customFormat(const FormatArg& arg, std::string_view format) {
    std::size_t start = 0;
    while (start < format.size() && !isPatternChar(format[start]))
        ++start;
    std::size_t stop = start;
    while (stop < format.size() && isPatternChar(format[stop]))
        ++stop;
    bool percent = false;
    std::string prefix = literalPart(format.substr(0, start), percent);
    std::string suffix = literalPart(format.substr(stop), percent);
    std::string_view core = format.substr(start, stop - start);

    auto point = core.find('.');
    std::string_view integerPart = core.substr(0, point);
    std::string_view fractionPart =
        point == std::string_view::npos ? std::string_view() : core.substr(point + 1);
    int minInteger = 0;
    bool grouping = false;
    for (char c : integerPart) {
        if (c == '0')
            ++minInteger;
        if (c == ',')
            grouping = true;
    }
    int minFraction = 0, maxFraction = 0;
    for (std::size_t i = 0; i < fractionPart.size(); ++i) {
        if (fractionPart[i] == '0' || fractionPart[i] == '#')
            ++maxFraction;
        // A '0' also makes the places before it compulsory: "#0" asks for two fraction digits at
        // least. This relies on maxFraction having been raised first.
        if (fractionPart[i] == '0')
            minFraction = maxFraction;
    }

    if (nonFiniteArg(arg))
        return prefix + nonFinite(arg.asFloating()) + suffix;
    Decimal d = toDecimal(arg, maxFraction, percent);
    // Rounding filled every allowed place, so the optional zeros come off here: with "0.0#", 1.5
    // goes from "1.50" to "1.5", while 2 stops at "2.0".
    while (static_cast<int>(d.m_Fraction.size()) > minFraction && !d.m_Fraction.empty() &&
           d.m_Fraction.back() == '0')
        d.m_Fraction.pop_back();
    std::string integer = d.m_Integer;
    // Leading zeros are dropped and then put back only as far as the '0' places ask. So 0.5 is
    // ".5" with "#.##" and "0.5" with "0.##", and a plain "#" shows zero as nothing.
    std::size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "" : integer.substr(firstNonZero);
    if (static_cast<int>(integer.size()) < minInteger)
        integer.insert(0, minInteger - integer.size(), '0');
    // Grouping comes after the padding so that the added zeros are grouped too: 12 with "0,000"
    // gives "0,012".
    if (grouping)
        integer = groupThousands(integer);
    std::string number = integer + (d.m_Fraction.empty() ? "" : "." + d.m_Fraction);
    // The sign goes in front of the prefix: -5 with "$0" gives "-$5".
    return (d.m_Negative ? "-" : "") + prefix + number + suffix;
}

// Counts the bytes of UTF-8 text that are not continuation bytes (10xxxxxx), so a two-byte letter
// counts once.
std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// Text and bool arguments ignore their format without raising `bad`. The flag is only ever set
// here, never cleared, so callers must start it at false.
std::string formatChecked(const FormatArg& arg, std::string_view format, bool& bad) {
    if (format.empty() || !isNumber(arg))
        return plain(arg);
    std::string out;
    if (standardFormat(arg, format, out, bad))
        return out;
    return customFormat(arg, format);
}

}  // namespace

std::string formatValue(const FormatArg& arg, std::string_view format) {
    bool bad = false;
    std::string out = formatChecked(arg, format, bad);
    if (bad)
        logWarning(std::string("format: unsupported number format \"") + std::string(format) + "\"");
    return out;
}

// Copies literal text through and replaces each placeholder of the form {index,alignment:format},
// where alignment and format are optional. Only the first problem is kept, so a pattern logs at
// most one warning per call, however many faults it has.
std::string formatArgs(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::string problem;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            if (problem.empty())
                problem = "stray '}'";
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first '}' ends the placeholder, even inside a quoted part of its format.
        std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            if (problem.empty())
                problem = "unclosed '{'";
            // With no end in sight, the rest of the pattern is copied as it stands.
            out += pattern.substr(i);
            break;
        }
        std::string_view body = pattern.substr(i + 1, close - i - 1);
        std::string_view whole = pattern.substr(i, close - i + 1);
        // Moves past the placeholder now, so that the `continue` for a bad one below still makes
        // progress.
        i = close + 1;

        std::string_view format;
        // The format is cut off before the comma is looked for. Otherwise the comma in "{0:#,##0}"
        // would be read as the start of an alignment.
        if (auto colon = body.find(':'); colon != std::string_view::npos) {
            format = body.substr(colon + 1);
            body = body.substr(0, colon);
        }
        int alignment = 0;
        bool ok = true;
        if (auto comma = body.find(','); comma != std::string_view::npos) {
            std::string_view width = body.substr(comma + 1);
            while (!width.empty() && width.front() == ' ')
                width.remove_prefix(1);
            // from_chars takes a minus sign but no leading spaces, hence the trimming above.
            // Comparing `end` refuses trailing characters, as in "5x", and the limit of 1000
            // bounds the padding.
            auto [end, error] = std::from_chars(width.data(), width.data() + width.size(), alignment);
            ok = error == std::errc() && end == width.data() + width.size() && std::abs(alignment) <= 1000;
            body = body.substr(0, comma);
        }
        while (!body.empty() && body.back() == ' ')
            body.remove_suffix(1);
        std::size_t index = 0;
        auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), index);
        ok = ok && !body.empty() && error == std::errc() && end == body.data() + body.size();
        // A placeholder that cannot be parsed or has no argument stays in the output word for
        // word, which makes the mistake visible in the text.
        if (!ok || index >= args.size()) {
            if (problem.empty())
                problem =
                    ok ? "no argument for " + std::string(whole) : "bad placeholder " + std::string(whole);
            out += whole;
            continue;
        }
        bool bad = false;
        std::string value = formatChecked(args[index], format, bad);
        if (bad && problem.empty())
            problem = "unsupported number format \"" + std::string(format) + "\"";
        // The width is a minimum, and longer values are not cut. A positive alignment pads on the
        // left and a negative one on the right: 42 gives "   42" for 5 and "42   " for -5.
        std::size_t width = static_cast<std::size_t>(std::abs(alignment));
        std::size_t length = codePointCount(value);
        if (length < width) {
            if (alignment > 0)
                out.append(width - length, ' ');
            out += value;
            if (alignment < 0)
                out.append(width - length, ' ');
        } else {
            out += value;
        }
    }
    if (!problem.empty())
        logWarning("format: " + problem + " in \"" + std::string(pattern) + "\"");
    return out;
}

}  // namespace engine
