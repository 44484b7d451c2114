#pragma once
#include <memory>
#include <string>

#include "backend/store/store.h"

namespace backend {

// One database file in WAL mode. One writer thread commits the waiting transactions together (group commit);
// calls read on up to `readers` reader connections. The busy time-out covers other processes (the admin
// command) holding the file. `path` may be a "file:" URI (e.g. to name a VFS).
std::unique_ptr<Store> openSqliteStore(const std::string& path, int busyTimeoutMs, int readers);

}  // namespace backend
