#pragma once
// The server clock the shop judges by, and the device zone's offset from it (0 without a connection).
#include <cstdint>

#include "game/server/network_manager.h"

inline std::int64_t ShopServerTime() {
    NetworkManager* network = NetworkManager::Instance();
    return network ? network->GetCurrentTime() : 0;
}

inline std::int64_t ShopZoneOffset() {
    NetworkManager* network = NetworkManager::Instance();
    return network ? network->GetLocalCurrentTime() - network->GetCurrentTime() : 0;
}
