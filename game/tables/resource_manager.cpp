/*
 * Gets table text and assets from two places: server bundles, reached through an installed lookup
 * function, and the application package. A bundle read first goes through FindBundle, which turns
 * a bundle name and an asset path into a loaded bundle plus an entry path, and then reads that
 * entry. The lookup function is shared by the whole process and must be set with SetBundleSource
 * first; until then bundle reads find nothing.
 */
#include "game/tables/resource_manager.h"

#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/res/resources.h"
#include "game/tables/asset_bundle_setting.h"

namespace {
// A function-local static is built on first use, so the source can be set at any point of startup.
ResourceManager::BundleSource& Source() {
    static ResourceManager::BundleSource source;
    return source;
}
}  // namespace

void ResourceManager::SetBundleSource(BundleSource source) {
    Source() = std::move(source);
}

std::pair<std::shared_ptr<engine::bundle::Bundle>, std::string> ResourceManager::FindBundle(
    std::string_view bundle, std::string_view path, std::string_view extension) {
    AssetBundleSetting* setting = AssetBundleSetting::Instance();
    if (setting->GetBundleType() != AssetBundleSetting::kBUNDLE_TYPE::Server || !Source())
        return {};
    // The source looks bundles up in lower case, so "Scripts" is asked for as "scripts".
    std::string name = engine::toLowerInvariant(bundle);
    std::shared_ptr<engine::bundle::Bundle> found = Source()(name);
    if (!found) {
        engine::logWarning("Bundle not loaded: " + name);
        return {};
    }
    // No separator is added: "Scripts/ITEM" with ".json" becomes m_BundleResourcePath directly
    // followed by "Scripts/ITEM.json".
    std::string entry = setting->m_BundleResourcePath + std::string(path) + std::string(extension);
    return {std::move(found), std::move(entry)};
}

std::optional<std::string> ResourceManager::LoadBundleText(std::string_view bundle, std::string_view path,
                                                           std::string_view extension) {
    auto [found, entry] = FindBundle(bundle, path, extension);
    if (!found)
        return std::nullopt;
    auto text = found->readText(entry);
    if (!text)
        engine::logWarning("No " + entry + " in the bundle " + found->name());
    return text;
}

std::optional<std::string> ResourceManager::LoadBundleJson(std::string_view bundle, std::string_view path) {
    return LoadBundleText(bundle, path, ".json");
}

std::optional<std::string> ResourceManager::LoadBundleJson(EnumValue bundle, std::string_view path) {
    return LoadBundleText(bundle.m_Name, path, ".json");
}

std::optional<std::string> ResourceManager::LoadResourceJson(std::string_view path) {
    auto text = engine::Resources::loadText(path);
    if (!text)
        engine::logWarning("No package resource " + std::string(path));
    return text;
}

void ResourceManager::LoadStreamingAssetsToString(std::string_view path,
                                                  ActionOf<const std::string&> callback) {
    if (!callback)
        return;
    auto bytes = engine::Resources::loadBytes("StreamingAssets/" + std::string(path), {});
    if (!bytes)
        engine::logWarning("No streaming asset " + std::string(path));
    // Runs before this method returns, and also for a missing file, so a caller waiting on it can
    // continue.
    callback(bytes ? *bytes : std::string());
}

void ResourceManager::DisposeObject() {
    stopAllRoutines();
    SingletonGameObject<ResourceManager>::DisposeObject();
}
