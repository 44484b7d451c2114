#include "backend/store/postgres_store.h"
#include "backend/store/sqlite_store.h"
#include "backend/store/store.h"
#include "engine/core/log.h"

namespace backend {

std::unique_ptr<Store> openStore(std::string_view address, int connections, int busyTimeoutMs) {
    if (address.starts_with("sqlite:"))
        return openSqliteStore(std::string(address.substr(7)), busyTimeoutMs, connections);
    if (address.starts_with("postgresql://") || address.starts_with("postgres://"))
        return openPostgresStore(std::string(address), connections, busyTimeoutMs);
    engine::logError("unknown database address (expected sqlite:PATH or postgresql://...)");
    return nullptr;
}

}  // namespace backend
