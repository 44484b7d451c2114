#pragma once
// Frame-loop stand-in for the sdk tests: runs the main-thread queue until a condition holds.
#include <chrono>
#include <thread>

#include "engine/core/main_thread.h"
#include "engine/net/web_client.h"

namespace sdk::testing {

template <class Condition>
bool pumpUntil(engine::net::WebClient& client, Condition condition, int maxMilliseconds = 10000) {
    engine::MainThread::markCurrent();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMilliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        client.poll();
        engine::MainThread::drain();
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
