#pragma once
// Install attribution: started once at boot, nothing waits for it.
#include <optional>
#include <string>

namespace sdk {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
    std::string m_AppToken;
    AttributionEnvironment m_Environment = AttributionEnvironment::Production;
    AttributionLogLevel m_LogLevel = AttributionLogLevel::Suppress;
};

class AttributionService {
public:
    // A second start is ignored. An empty token starts nothing (logged).
    void start(const AttributionConfig& config);
    bool isStarted() const { return m_Config.has_value(); }
    const std::optional<AttributionConfig>& config() const { return m_Config; }

private:
    std::optional<AttributionConfig> m_Config;
};

}  // namespace sdk
