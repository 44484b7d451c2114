/*
 * Keeps one process-wide state that is filled lazily: the web client, the data folder and the
 * bundle cache are each made by the first getter that needs them. Configure replaces the client
 * and the folder and drops the cache, so the next Cache() call builds one over the new folder. A
 * pointer from Cache() therefore does not survive Configure or Reset.
 */
#include "game/assets/asset_environment.h"

#include <optional>

#include "engine/bundle/bundle_cache.h"
#include "engine/net/web_client.h"
#include "engine/storage/data_folder.h"

namespace {

struct State {
    engine::net::WebClient* m_Web = nullptr;
    std::unique_ptr<engine::net::WebClient> m_OwnWeb;
    std::unique_ptr<engine::bundle::BundleCache> m_Cache;
    std::optional<std::filesystem::path> m_DataFolder;
    AssetEnvironment::Limits m_Limits;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void AssetEnvironment::Configure(engine::net::WebClient* web, std::filesystem::path dataFolder) {
    State& s = state();
    s.m_Cache.reset();
    // A given client takes precedence in Web(); with null, Web() falls back to m_OwnWeb, which
    // Configure leaves alone.
    s.m_Web = web;
    s.m_DataFolder = std::move(dataFolder);
}

void AssetEnvironment::Reset() {
    State& s = state();
    s.m_Cache.reset();
    s.m_OwnWeb.reset();
    s.m_Web = nullptr;
    s.m_DataFolder.reset();
    s.m_Limits = {};
}

engine::net::WebClient* AssetEnvironment::Web() {
    State& s = state();
    if (s.m_Web)
        return s.m_Web;
    if (!s.m_OwnWeb)
        s.m_OwnWeb = std::make_unique<engine::net::WebClient>();
    return s.m_OwnWeb.get();
}

const std::filesystem::path& AssetEnvironment::PersistentDataPath() {
    State& s = state();
    // Without Configure the folder is resolved once and kept until Reset.
    if (!s.m_DataFolder)
        s.m_DataFolder = engine::storage::resolveDataFolder(std::nullopt, "storygame");
    return *s.m_DataFolder;
}

engine::bundle::BundleCache* AssetEnvironment::Cache() {
    State& s = state();
    if (!s.m_Cache)
        s.m_Cache = std::make_unique<engine::bundle::BundleCache>(PersistentDataPath());
    return s.m_Cache.get();
}

AssetEnvironment::Limits& AssetEnvironment::GetLimits() {
    return state().m_Limits;
}
