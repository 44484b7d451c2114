/*
 * Starts the online services core that SetService handed over, so SetService has to run before
 * Initialization.
 */
#include "game/services/init_engine_services.h"

#include "engine/core/log.h"
#include "sdk/online/online_services.h"

namespace {
sdk::OnlineServices* s_Service = nullptr;
}

void InitEngineServices::SetService(sdk::OnlineServices* service) {
    s_Service = service;
}

void InitEngineServices::Initialization() {
    // Counts calls, not successful starts: it also rises when there is no core or it already runs.
    ++m_StartCount;
    if (!s_Service || s_Service->isInitialized())
        return;
    sdk::OnlineServices::Options options;
    options.m_Environment = m_Environment;
    if (!s_Service->initialize(options))
        engine::logError("The online services could not start in the environment \"" + m_Environment + "\"");
}
