/*
 * Refills each bucket only when its key calls: the time since the last call earns tokens up to the
 * burst, then one is spent or the call refused.
 */
#include "backend/http/rate_limiter.h"

#include <algorithm>

namespace backend {

bool RateLimiter::allow(const std::string& key) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_Mutex);
    if (m_Buckets.size() > 100000) {  // forget idle keys so the table stays bounded
        for (auto it = m_Buckets.begin(); it != m_Buckets.end();)
            it = now - it->second.m_Last > std::chrono::minutes(10) ? m_Buckets.erase(it) : std::next(it);
    }
    auto [it, fresh] = m_Buckets.try_emplace(key, Bucket{m_Limit.m_Burst, now});
    Bucket& b = it->second;
    double elapsed = std::chrono::duration<double>(now - b.m_Last).count();
    // With burst 40 and 20 per second, an empty bucket holds 10 after half a second.
    b.m_Tokens = std::min(m_Limit.m_Burst, b.m_Tokens + elapsed * m_Limit.m_PerSecond);
    b.m_Last = now;
    if (b.m_Tokens < 1)
        return false;
    b.m_Tokens -= 1;
    return true;
}

}  // namespace backend
