#include "backend/store/postgres_store.h"

#include "engine/core/log.h"

namespace backend {

std::unique_ptr<Store> openPostgresStore(const std::string&, int, int) {
    engine::logError("PostgreSQL storage is not available in this build");
    return nullptr;
}

}  // namespace backend
