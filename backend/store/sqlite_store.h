#pragma once
#include <memory>
#include <string>

#include "backend/store/store.h"

namespace backend {

// One database file in WAL mode. SQLite has a single writer, so the server runs its transactions one at a
// time on one connection; the busy time-out covers other processes (the admin command) holding the file.
std::unique_ptr<Store> openSqliteStore(const std::string& path, int busyTimeoutMs);

}  // namespace backend
