/*
 * Builds a duration's wait on its first request; the returned reference holds until Clear, since
 * map entries do not move.
 */
#include "game/frame/yield_manager.h"

const engine::Wait& YieldManager::GetYield(float seconds) {
    auto it = m_Waits.find(seconds);
    if (it == m_Waits.end())
        it = m_Waits.emplace(seconds, engine::Wait(seconds)).first;
    return it->second;
}
