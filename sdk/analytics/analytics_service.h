#pragma once
// The hosted analytics service: named events with typed parameters, and the two consent switches.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

struct AnalyticsParameter {
    std::string m_Name;
    std::variant<std::int64_t, double, std::string> m_Value;

    // "42" -> integer, "4.5" -> double, anything else -> text (the whole text must be the number).
    static AnalyticsParameter fromText(std::string name, std::string_view text);
};

enum class ConsentStatus { Granted, Denied };

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void setConsent(ConsentStatus analyticsStorage, ConsentStatus adStorage) = 0;
    virtual ConsentStatus analyticsStorage() const = 0;
};

}  // namespace sdk
