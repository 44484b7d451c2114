#include "backend/store/player_turns.h"

namespace backend {

PlayerTurns::Turn PlayerTurns::enter(const std::string& uid) {
    std::lock_guard lock(m_Mutex);
    Line& line = m_Lines[uid];
    ++line.m_Holders;
    return Turn(*this, uid, line.m_Next++);
}

void PlayerTurns::waitFor(const std::string& uid, uint64_t ticket) {
    std::unique_lock lock(m_Mutex);
    Line& line = m_Lines[uid];
    line.m_Turn.wait(lock, [&] { return line.m_Serving == ticket; });
}

void PlayerTurns::leave(const std::string& uid) {
    std::lock_guard lock(m_Mutex);
    auto it = m_Lines.find(uid);
    if (it == m_Lines.end())
        return;
    Line& line = it->second;
    ++line.m_Serving;
    if (--line.m_Holders == 0)
        m_Lines.erase(it);
    else
        line.m_Turn.notify_all();
}

}  // namespace backend
