#pragma once
// Frame-loop stand-in for the sdk tests: hands web results over until a condition holds.
#include <chrono>
#include <thread>

#include "engine/net/web_client.h"

namespace sdk::testing {

template <class Condition>
bool pumpUntil(engine::net::WebClient& client, Condition condition, int maxMilliseconds = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMilliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Hands results over for a while (to show that something does not happen).
inline void pumpFor(engine::net::WebClient& client, int milliseconds) {
    pumpUntil(
        client, [] { return false; }, milliseconds);
}

}  // namespace sdk::testing
