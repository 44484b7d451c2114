#pragma once
// The local bundle cache: <data>/bundles/<name>/<hash>. A file is trusted only after its hash matches; a
// corrupt or truncated file is deleted and counts as not cached. Every answer reads and hashes the file
// again, so damage done after a store is always seen. Writes are atomic (a temporary file and a rename),
// never in place: a loaded bundle reads from a mapping of the file it hashed, which stays valid.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/bundle.h"
#include "engine/bundle/hash128.h"

namespace engine::bundle {

class BundleCache {
public:
    // Creates the folder when missing and removes temporary files an interrupted run left behind.
    explicit BundleCache(std::filesystem::path dataDir);

    bool ready() const { return m_Ready; }
    const std::filesystem::path& root() const { return m_Root; }
    std::filesystem::path pathOf(std::string_view name, const Hash128& hash) const;

    bool isCached(std::string_view name, const Hash128& hash);
    std::vector<Hash128> versionsOf(std::string_view name) const;
    // Deletes every cached version of the name.
    void deleteAll(std::string_view name);

    // Refuse bytes whose hash is not `hash`: nothing is cached that failed its hash.
    bool store(std::string_view name, const Hash128& hash, std::span<const std::uint8_t> bytes);
    bool storeFile(std::string_view name, const Hash128& hash, const std::filesystem::path& source);

    // Opens the cached version after verifying it; nothing when it is not cached. The file is mapped once,
    // hashed, and its entries are read from the same mapping on demand.
    std::shared_ptr<Bundle> load(std::string_view name, const Hash128& hash, const OpenOptions& options = {});

private:
    bool verify(const std::filesystem::path& file, const Hash128& hash);
    bool prepareFolder(std::string_view name);

    std::filesystem::path m_Root;
    bool m_Ready = false;
};

}  // namespace engine::bundle
