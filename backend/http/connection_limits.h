#pragma once
// Counts open connections in all and per peer address, and refuses one over either cap.
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

class ConnectionLimits {
public:
    ConnectionLimits(int total, int perAddress) : m_Total(total), m_PerAddress(perAddress) {}
    // True when the connection may stay open (and is counted until `release`).
    bool admit(const std::string& address);
    void release(const std::string& address);
    int open() const;

private:
    const int m_Total, m_PerAddress;
    mutable std::mutex m_Mutex;
    int m_Open = 0;
    std::unordered_map<std::string, int> m_ByAddress;
};

}  // namespace backend
