/*
 * Turns the package's settings record into a service configuration and starts the attribution
 * service with it. Load overwrites defaults field by field, ToConfig translates the result into
 * the service's types, and Initialization joins the two. SetService has to come before
 * Initialization, because a service set later is not started by it.
 */
#include "game/services/attribution_manager.h"

#include "engine/res/settings.h"
#include "sdk/attribution/attribution_service.h"

namespace {

sdk::AttributionService*& ServiceSlot() {
    static sdk::AttributionService* service = nullptr;
    return service;
}

// The match is exact and case-sensitive: "warn" gives Warn, while "Warn" or an empty name falls
// through to Suppress.
sdk::AttributionLogLevel LogLevelOf(const std::string& name) {
    using Level = sdk::AttributionLogLevel;
    static const std::pair<const char*, Level> kLEVELS[] = {
        {"verbose", Level::Verbose},  {"debug", Level::Debug}, {"info", Level::Info},
        {"warn", Level::Warn},        {"error", Level::Error}, {"assert", Level::Assert},
        {"suppress", Level::Suppress}};
    for (const auto& [text, level] : kLEVELS)
        if (name == text)
            return level;
    return Level::Suppress;
}

}  // namespace

AttributionSetting AttributionSetting::Load() {
    AttributionSetting setting;
    const std::optional<engine::json::Value> record = engine::loadSettings("AttributionSetting");
    if (!record)
        return setting;
    // Presence and type are checked for each field on its own, so a record whose m_AppToken is a
    // number still supplies its sandbox flag and log level.
    if (auto it = record->find("m_AppToken"); it != record->end() && it->is_string())
        setting.m_AppToken = it->get<std::string>();
    if (auto it = record->find("m_IsSandboxMode"); it != record->end() && it->is_boolean())
        setting.m_IsSandboxMode = it->get<bool>();
    if (auto it = record->find("m_LogLevel"); it != record->end() && it->is_string())
        setting.m_LogLevel = it->get<std::string>();
    return setting;
}

sdk::AttributionConfig AttributionSetting::ToConfig() const {
    sdk::AttributionConfig config;
    config.m_AppToken = m_AppToken;
    config.m_Environment =
        m_IsSandboxMode ? sdk::AttributionEnvironment::Sandbox : sdk::AttributionEnvironment::Production;
    config.m_LogLevel = LogLevelOf(m_LogLevel);
    return config;
}

void AttributionManager::SetService(sdk::AttributionService* service) {
    ServiceSlot() = service;
}

void AttributionManager::Initialization() {
    ++m_StartCount;
    if (sdk::AttributionService* service = ServiceSlot())
        service->start(AttributionSetting::Load().ToConfig());
}
