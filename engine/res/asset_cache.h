#pragma once
// A loader's cache of assets by key. It keeps each asset until Resources::unloadUnused() finds that nothing
// else holds it; after that the key loads again. A live handle is never invalidated.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/res/asset.h"

namespace engine {

namespace detail {
class TrimmableCache {
public:
    TrimmableCache();
    virtual ~TrimmableCache();
    TrimmableCache(const TrimmableCache&) = delete;
    TrimmableCache& operator=(const TrimmableCache&) = delete;
    // Releases what only the cache holds; returns how many assets that freed.
    virtual size_t trim() = 0;
};
}  // namespace detail

template <class T>
class AssetCache : public detail::TrimmableCache {
public:
    // The cached asset, or nullptr when it was never loaded or has been freed.
    AssetRef<T> find(std::string_view key) const {
        auto it = m_Entries.find(std::string(key));
        return it == m_Entries.end() ? nullptr : it->second.m_Weak.lock();
    }

    AssetRef<T> put(std::string key, AssetRef<T> asset) {
        if (asset)
            m_Entries[std::move(key)] = Entry{asset, asset};
        return asset;
    }

    // The cached asset, else whatever `load` returns (cached when not null).
    AssetRef<T> getOrLoad(std::string_view key, const std::function<AssetRef<T>()>& load) {
        if (auto found = find(key)) {
            // Handles still held keep it alive; re-retain it so a later trim sees it again.
            m_Entries[std::string(key)].m_Retained = found;
            return found;
        }
        return put(std::string(key), load());
    }

    void erase(std::string_view key) { m_Entries.erase(std::string(key)); }
    size_t size() const { return m_Entries.size(); }

    size_t trim() override {
        size_t freed = 0;
        for (auto it = m_Entries.begin(); it != m_Entries.end();) {
            auto& entry = it->second;
            if (entry.m_Retained && entry.m_Retained.use_count() == 1) {
                entry.m_Retained.reset();
                ++freed;
            } else if (entry.m_Retained) {
                entry.m_Retained.reset();  // held elsewhere: the weak reference is enough from now on
            }
            if (entry.m_Weak.expired()) {
                it = m_Entries.erase(it);
            } else {
                ++it;
            }
        }
        return freed;
    }

private:
    struct Entry {
        std::weak_ptr<T> m_Weak;
        std::shared_ptr<T> m_Retained;
    };
    std::map<std::string, Entry, std::less<>> m_Entries;
};

}  // namespace engine
