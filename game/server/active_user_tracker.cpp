/*
 * Reports player activity to the server from the frame update. update() adds up frame time and
 * triggers CheckActiveTime, which compares the server clock with the record's ACTIVE_DT and starts
 * SendActiveTime once the interval is reached. m_IsNetworkConnect spans the wait for the answer
 * and holds back further checks.
 */
#include "game/server/active_user_tracker.h"

#include "engine/core/log.h"
#include "engine/core/result_slot.h"
#include "engine/core/time.h"
#include "game/server/network_manager.h"
#include "game/user/data_manager.h"
#include "sdk/functions/function_service.h"

NetworkManager* ActiveUserTracker::Network() const {
    return m_Network ? m_Network : NetworkManager::Instance();
}

void ActiveUserTracker::update() {
    m_Tick += engine::Time::deltaTime();
    if (m_Tick >= 1.0f) {
        // Keeps the remainder instead of zeroing, so checks do not drift: a tick of 1.02 leaves
        // 0.02 for the next second.
        m_Tick -= 1.0f;
        CheckActiveTime();
    }
}

void ActiveUserTracker::CheckActiveTime() {
    NetworkManager* network = Network();
    DataManager& data = DataManager::Instance();
    if (m_IsNetworkConnect || !network || !data.HasServerData() || !data.HasUserData())
        return;
    std::int64_t now = network->GetCurrentTime();
    if (now - data.GetUserData()->ACTIVE_DT >= kACTIVE_INTERVAL_MS)
        startRoutine(SendActiveTime(now));
}

engine::Routine ActiveUserTracker::SendActiveTime(std::int64_t now) {
    m_IsNetworkConnect = true;
    NetworkManager* network = Network();
    engine::ResultSlot<bool> failed;
    sdk::FunctionCall call;
    if (sdk::FunctionService* service = network->FunctionsInstance()) {
        sdk::StringMap argument{{"UUID", network->Environment().GetUUID()}, {"PACKET", std::to_string(now)}};
        call = service->call("onUpdateActiveDT", argument,
                             [failed](const sdk::FunctionResult& result) { failed.set(result.m_Faulted); });
    } else {
        failed.set(true);
    }
    while (!failed.ready())
        co_await engine::NextFrame{};

    m_IsNetworkConnect = false;
    bool isError = *failed.take();
    DataManager& data = DataManager::Instance();
    // Stores the time that was sent, not the time of the answer. After a failure ACTIVE_DT stays
    // old, so the next check sends again.
    if (!isError && data.HasUserData())
        data.GetUserData()->ACTIVE_DT = now;
}
