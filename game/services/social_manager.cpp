/*
 * Passes app events to the social SDK, either directly or through a queue that update drains with
 * a timer. The service pointer is shared by the whole class and not owned.
 */
#include "game/services/social_manager.h"

#include "engine/core/time.h"
#include "sdk/social/social_service.h"

namespace {

sdk::SocialService*& ServiceSlot() {
    static sdk::SocialService* service = nullptr;
    return service;
}

}  // namespace

void SocialManager::SetService(sdk::SocialService* service) {
    ServiceSlot() = service;
}

sdk::SocialService* SocialManager::Service() {
    return ServiceSlot();
}

void SocialManager::LogAppEvent(const std::string& eventName, float value, const EventParams& parameters,
                                bool isImmediate) {
    sdk::SocialService* service = Service();
    if (!service || !service->isInitialized())
        return;
    SocialLogData data{eventName, value, parameters};
    if (isImmediate) {
        Log(data);
        return;
    }
    m_QueueOfLog.push_back(std::move(data));
}

void SocialManager::update() {
    if (m_QueueOfLog.empty())
        return;
    // Time adds up just while something is queued. Subtracting the interval keeps the remainder:
    // 1.25 seconds leaves 0.05 towards the next event.
    m_Tick += engine::Time::deltaTime();
    if (m_Tick < kLOG_INTERVAL_SEC)
        return;
    m_Tick -= kLOG_INTERVAL_SEC;
    SocialLogData data = std::move(m_QueueOfLog.front());
    m_QueueOfLog.pop_front();
    Log(data);
}

void SocialManager::Log(const SocialLogData& data) {
    // Checked again because the service may have been disconnected while the event was queued; the
    // event is then lost.
    sdk::SocialService* service = Service();
    if (!service)
        return;
    sdk::SocialAppEvent event;
    event.m_Name = data.NAME;
    event.m_ValueToSum = data.VALUE;
    for (const auto& [key, value] : data.PARAMS)
        event.m_Parameters[key] = value;
    service->logAppEvent(event);
}

// Events still queued are discarded unsent.
void SocialManager::DisposeObject() {
    m_QueueOfLog.clear();
    m_Tick = 0.0f;
    SingletonGameObject<SocialManager>::DisposeObject();
}
