#pragma once
// Starts the install-attribution service at boot, fire and forget, with the package's AttributionSetting:
// the app token, the test (sandbox) or production environment and the log level.
#include <string>

#include "game/frame/singleton_game_object.h"

namespace sdk {
class AttributionService;
struct AttributionConfig;
}  // namespace sdk

struct AttributionSetting {
    std::string m_AppToken;
    bool m_IsSandboxMode = false;
    std::string m_LogLevel = "suppress";

    // The package's record; defaults when it is missing or malformed (with a log line).
    static AttributionSetting Load();
    sdk::AttributionConfig ToConfig() const;
};

class AttributionManager : public SingletonGameObject<AttributionManager> {
    ENGINE_COMPONENT(AttributionManager, SingletonGameObject<AttributionManager>)
public:
    // The service; it must outlive its use; nullptr disconnects (the start is then only counted).
    static void SetService(sdk::AttributionService* service);

    void Initialization();
    int StartCount() const { return m_StartCount; }

private:
    int m_StartCount = 0;
};
