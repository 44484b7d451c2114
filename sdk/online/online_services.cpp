/*
 * Starts the online services once and remembers their environment.
 */
#include "sdk/online/online_services.h"

#include "engine/core/log.h"

namespace sdk {

bool OnlineServices::initialize(const Options& options) {
    if (m_Initialized) {
        return true;
    }
    // Tested before any state changes, so a refused start can be repeated with a name.
    if (options.m_Environment.empty()) {
        engine::logError("online services: cannot start without an environment name");
        return false;
    }
    m_Initialized = true;
    m_Environment = options.m_Environment;
    engine::logInfo("online services: started (" + m_Environment + ")");
    return true;
}

}  // namespace sdk
