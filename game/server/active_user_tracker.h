#pragma once
// The activity heartbeat: once a second it checks whether a minute has passed since the record's ACTIVE_DT
// and, if so, tells the server the player is active. Never more than one heartbeat is in flight.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"

class NetworkManager;

class ActiveUserTracker : public engine::Component {
    ENGINE_COMPONENT(ActiveUserTracker, engine::Component)
public:
    static constexpr std::int64_t kACTIVE_INTERVAL_MS = 60'000;

    // The manager whose clock and function service the heartbeat uses; NetworkManager::Instance() when unset.
    void SetNetworkManager(NetworkManager* manager) { m_Network = manager; }

    void update() override;
    void CheckActiveTime();
    bool IsNetworkConnect() const { return m_IsNetworkConnect; }

private:
    engine::Routine SendActiveTime(std::int64_t now);
    NetworkManager* Network() const;

    float m_Tick = 0.0f;
    bool m_IsNetworkConnect = false;
    NetworkManager* m_Network = nullptr;
};
