/*
 * Holds the program's one table from type key to loader, with loaders for text and raw bytes in it
 * from the start. Lookups and changes take the same mutex, so they may come from different
 * threads.
 */
#include "engine/bundle/asset_loaders.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine::bundle {

namespace {

struct Registry {
    std::mutex m_Mutex;
    std::map<AssetTypeKey, AssetLoaders::ErasedLoader> m_Loaders;

    Registry() {
        m_Loaders[assetTypeKey<std::string>()] = [](const AssetData& d) -> std::shared_ptr<void> {
            return std::make_shared<std::string>(reinterpret_cast<const char*>(d.m_Bytes.data()),
                                                 d.m_Bytes.size());
        };
        m_Loaders[assetTypeKey<std::vector<std::uint8_t>>()] =
            [](const AssetData& d) -> std::shared_ptr<void> {
            return std::make_shared<std::vector<std::uint8_t>>(d.m_Bytes.begin(), d.m_Bytes.end());
        };
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

// Returns a copy, so the loader runs outside the lock and may use the table itself. An unknown key
// gives an empty function, which must be tested before it is called.
AssetLoaders::ErasedLoader AssetLoaders::find(AssetTypeKey key) {
    Registry& r = registry();
    std::lock_guard lock(r.m_Mutex);
    auto it = r.m_Loaders.find(key);
    return it == r.m_Loaders.end() ? ErasedLoader{} : it->second;
}

void AssetLoaders::setErased(AssetTypeKey key, ErasedLoader loader) {
    Registry& r = registry();
    std::lock_guard lock(r.m_Mutex);
    // A new loader replaces the earlier one, built-in or not; an empty one, as clear() passes,
    // removes the entry.
    if (loader) {
        r.m_Loaders[key] = std::move(loader);
    } else {
        r.m_Loaders.erase(key);
    }
}

}  // namespace engine::bundle
