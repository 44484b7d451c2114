/*
 * Counts live assets and keeps two process-wide lists, the asset caches and the extra unload
 * steps, which unloadUnused() walks in that order. Caches join and leave through the
 * TrimmableCache constructor and destructor.
 */
#include "engine/res/asset.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/res/asset_cache.h"
#include "engine/res/resources.h"

namespace engine {
namespace {
std::atomic<size_t> g_LiveAssets{0};

// Built on first use, so a cache that is a global in another source file can register during
// static initialisation.
std::vector<detail::TrimmableCache*>& caches() {
    static std::vector<detail::TrimmableCache*> list;
    return list;
}

std::vector<Resources::UnloadStep>& unloadSteps() {
    static std::vector<Resources::UnloadStep> list;
    return list;
}
}  // namespace

Asset::Asset(std::string name) : m_Name(std::move(name)) {
    ++g_LiveAssets;
}
Asset::~Asset() {
    --g_LiveAssets;
}
size_t Asset::liveCount() {
    return g_LiveAssets.load();
}

detail::TrimmableCache::TrimmableCache() {
    caches().push_back(this);
}
detail::TrimmableCache::~TrimmableCache() {
    auto& list = caches();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

size_t Resources::unloadUnused() {
    size_t freed = 0;
    for (auto* cache : caches())
        freed += cache->trim();
    for (const auto& step : unloadSteps())
        freed += step();
    return freed;
}

void Resources::addUnloadStep(UnloadStep step) {
    // Calling an empty std::function throws, so one never enters the list.
    if (step)
        unloadSteps().push_back(std::move(step));
}

}  // namespace engine
