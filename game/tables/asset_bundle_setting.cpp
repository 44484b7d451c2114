/*
 * Keeps one settings record for the process; Instance() fills it on demand and Reload() destroys
 * it, which leaves earlier Instance() pointers dangling.
 */
#include "game/tables/asset_bundle_setting.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/res/resources.h"

namespace {
std::unique_ptr<AssetBundleSetting>& Cached() {
    static std::unique_ptr<AssetBundleSetting> cached;
    return cached;
}
}  // namespace

AssetBundleSetting* AssetBundleSetting::Instance() {
    auto& cached = Cached();
    if (!cached) {
        // Cached before the text is read, so a missing file leaves the defaults in place and warns
        // once until Reload().
        cached = std::make_unique<AssetBundleSetting>();
        if (auto text = engine::Resources::loadSettingsText("AssetBundleSetting"))
            engine::json::overwriteRecord(*cached, *text, "AssetBundleSetting");
        else
            engine::logWarning("No AssetBundleSetting: bundle lookups answer nothing");
    }
    return cached.get();
}

void AssetBundleSetting::Reload() {
    Cached().reset();
}
