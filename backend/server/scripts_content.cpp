#include "backend/server/scripts_content.h"

#include "engine/core/log.h"

namespace backend {

std::unique_ptr<ContentSource> openScriptsBundle(const std::string& contentDir, int64_t version) {
    engine::logError("reading the built scripts bundle is not available yet; start with --scripts DIR (" +
                     contentDir + ", content version " + std::to_string(version) + ")");
    return nullptr;
}

}  // namespace backend
