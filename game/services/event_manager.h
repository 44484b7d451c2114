#pragma once
// Play events for the analytics service: episode played, cleared, choices taken. Without a service the
// events go nowhere (the service's own start-up path decides whether one is connected).
#include <string>

#include "game/frame/singleton_object.h"

namespace sdk {
class AnalyticsService;
}

class EventManager : public SingletonObject<EventManager> {
public:
    // The service must outlive its use; nullptr disconnects.
    void SetService(sdk::AnalyticsService* service) { m_Service = service; }

    void AppEvent(const std::string& name);
    void EpisodePlayEvent(const std::string& directionName) { AppEvent(directionName + "_PLAY"); }
    void EpisodeClearEvent(const std::string& directionName) { AppEvent(directionName + "_CLEAR"); }
    void EpisodeSelect(const std::string& directionName) { AppEvent(directionName + "_SELECT"); }
    void EpisodeSelectGem(const std::string& directionName) { AppEvent(directionName + "_SELECT_GEM"); }
    void EpisodePaySelect() { AppEvent("EpisodePaySelect"); }

private:
    sdk::AnalyticsService* m_Service = nullptr;
};
