/*
 * Gives a text value the first type that fits it completely: integer, then double, then plain
 * text.
 */
#include <charconv>
#include <cmath>

#include "sdk/analytics/analytics_service.h"

namespace sdk {

AnalyticsParameter AnalyticsParameter::fromText(std::string name, std::string_view text) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    std::int64_t integer = 0;
    // "42abc" stops before the end and stays text. A whole number beyond 64 bits fails here and is
    // tried as a double.
    if (auto [at, error] = std::from_chars(begin, end, integer);
        error == std::errc() && at == end && !text.empty()) {
        return {std::move(name), integer};
    }
    double number = 0.0;
    // from_chars also reads "inf" and "nan"; isfinite leaves those as text.
    if (auto [at, error] = std::from_chars(begin, end, number);
        error == std::errc() && at == end && !text.empty() && std::isfinite(number)) {
        return {std::move(name), number};
    }
    return {std::move(name), std::string(text)};
}

}  // namespace sdk
