/*
 * Keeps one total and one count per address under a single mutex, so both caps are tested and
 * raised as one step. Each successful admit needs one release with the same address string.
 */
#include "backend/http/connection_limits.h"

namespace backend {

bool ConnectionLimits::admit(const std::string& address) {
    std::lock_guard lock(m_Mutex);
    int& mine = m_ByAddress[address];
    if (m_Open >= m_Total || mine >= m_PerAddress) {
        // The lookup above inserts a zero entry for a new address; dropping it keeps refused
        // addresses from piling up in the map.
        if (mine == 0)
            m_ByAddress.erase(address);
        return false;
    }
    ++mine;
    ++m_Open;
    return true;
}

void ConnectionLimits::release(const std::string& address) {
    std::lock_guard lock(m_Mutex);
    auto it = m_ByAddress.find(address);
    if (it == m_ByAddress.end())
        return;
    --m_Open;
    if (--it->second == 0)
        m_ByAddress.erase(it);
}

int ConnectionLimits::open() const {
    std::lock_guard lock(m_Mutex);
    return m_Open;
}

}  // namespace backend
