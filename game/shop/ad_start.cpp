/*
 * Keeps the network and hook given to Configure until AfterSignIn turns the AdSetting record into
 * placements and hands everything to AdManager. A missing network or record leaves the manager
 * unstarted, so the next sign-in tries again.
 */
#include "game/shop/ad_start.h"

#include <string>

#include "engine/core/log.h"
#include "engine/res/settings.h"
#include "game/shop/ad_manager.h"

namespace {
sdk::AdNetwork* s_Network = nullptr;
Action s_BeforeStart;

// A missing or non-string member becomes an empty string, so an incomplete record still starts the
// other kinds of ad.
std::string Member(const engine::json::Value& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

namespace AdStart {

void Configure(sdk::AdNetwork* network, Action beforeStart) {
    s_Network = network;
    s_BeforeStart = std::move(beforeStart);
}

void AfterSignIn() {
    AdManager* ads = AdManager::Instance();
    if (!ads || ads->IsStarted() || !s_Network)
        return;
    std::optional<engine::json::Value> setting = engine::loadSettings("AdSetting");
    if (!setting || !setting->is_object()) {
        engine::logWarning("No AdSetting record: ads stay off");
        return;
    }
    AdManager::Placements placements{Member(*setting, "m_AOSBannerPlacement"),
                                     Member(*setting, "m_AOSInterstitialPlacement"),
                                     Member(*setting, "m_AOSRewardedVideoPlacement")};
    // Runs only once a start is certain, and before the network is initialised.
    if (s_BeforeStart)
        s_BeforeStart();
    ads->Initialization(s_Network, std::move(placements), Member(*setting, "m_SdkKey"));
}

}  // namespace AdStart
