#include "game/services/event_manager.h"

#include "sdk/analytics/analytics_service.h"

void EventManager::AppEvent(const std::string& name) {
    if (m_Service)
        m_Service->logEvent(name, {});
}
