#pragma once
// The server clock the mail screens judge by (0 without a connection).
#include <cstdint>

#include "game/server/network_manager.h"

inline std::int64_t MailServerTime() {
    NetworkManager* network = NetworkManager::Instance();
    return network ? network->GetCurrentTime() : 0;
}
