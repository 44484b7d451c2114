#pragma once
#include <memory>
#include <string>

#include "backend/store/store.h"

namespace backend {

// A PostgreSQL database shared by any number of servers; a pool of `connections`, the user's row locked
// with SELECT ... FOR UPDATE for the length of a call.
std::unique_ptr<Store> openPostgresStore(const std::string& address, int connections, int lockTimeoutMs);

}  // namespace backend
