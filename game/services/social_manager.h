#pragma once
// The social SDK's app-event side: events logged at once when asked, otherwise queued and sent one per
// kLOG_INTERVAL_SEC, in order. Nothing is logged or queued while the SDK is not initialized.
#include <deque>
#include <string>

#include "game/frame/singleton_game_object.h"
#include "game/services/event_params.h"

namespace sdk {
class SocialService;
}

struct SocialLogData {
    std::string NAME;
    float VALUE = 0.0f;
    EventParams PARAMS;
};

class SocialManager : public SingletonGameObject<SocialManager> {
    ENGINE_COMPONENT(SocialManager, SingletonGameObject<SocialManager>)
public:
    static constexpr float kLOG_INTERVAL_SEC = 1.2f;

    // The SDK; it must outlive its use; nullptr disconnects.
    static void SetService(sdk::SocialService* service);
    static sdk::SocialService* Service();

    void LogAppEvent(const std::string& eventName, float value, const EventParams& parameters,
                     bool isImmediate);
    size_t QueuedCount() const { return m_QueueOfLog.size(); }

    void DisposeObject() override;

protected:
    void update() override;

private:
    void Log(const SocialLogData& data);

    std::deque<SocialLogData> m_QueueOfLog;
    float m_Tick = 0.0f;
};
