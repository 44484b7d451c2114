#pragma once
// Token buckets per key (a user id or an address): `burst` calls at once, refilled at `perSecond`.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

struct RateLimit {
    double m_Burst = 20;
    double m_PerSecond = 10;
};

class RateLimiter {
public:
    explicit RateLimiter(RateLimit limit) : m_Limit(limit) {}
    // True when the call may go ahead (and takes one token).
    bool allow(const std::string& key);

private:
    struct Bucket {
        double m_Tokens = 0;
        std::chrono::steady_clock::time_point m_Last;
    };
    RateLimit m_Limit;
    std::mutex m_Mutex;
    std::unordered_map<std::string, Bucket> m_Buckets;
};

}  // namespace backend
