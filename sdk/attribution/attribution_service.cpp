/*
 * Keeps the first configuration that has an app token; its presence is what marks the service as
 * started.
 */
#include "sdk/attribution/attribution_service.h"

#include "engine/core/log.h"

namespace sdk {

void AttributionService::start(const AttributionConfig& config) {
    if (m_Config) {
        return;
    }
    // m_Config stays unset, so a later start with a token still works.
    if (config.m_AppToken.empty()) {
        engine::logInfo("attribution: no app token configured; not started");
        return;
    }
    m_Config = config;
    if (config.m_LogLevel != AttributionLogLevel::Suppress) {
        engine::logInfo(std::string("attribution: started in the ") +
                        (config.m_Environment == AttributionEnvironment::Sandbox ? "sandbox" : "production") +
                        " environment");
    }
}

}  // namespace sdk
