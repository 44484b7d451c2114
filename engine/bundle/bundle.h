#pragma once
// One opened content bundle: a zip archive whose entries are full asset paths.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/asset_loaders.h"
#include "engine/bundle/mapped_file.h"

namespace engine::bundle {

struct OpenOptions {
    std::uint32_t m_Crc = 0;  // CRC-32 of the whole file; 0 = no check
    // The caller has just checked every byte of the file against its content hash (the bundle cache does):
    // entries are then read without checking their CRC-32 a second time. Sizes and the deflate stream are
    // still checked.
    bool m_WholeFileChecked = false;
    std::uint64_t m_MaxEntrySize = 512ull << 20;
    std::uint64_t m_MaxTotalSize = 4ull << 30;
    std::size_t m_MaxEntries = 200000;
};

class Bundle {
public:
    // No bundle (and a log line) for a file that is not a readable archive or fails its CRC. Entries with
    // unsafe names or sizes over the limits are refused one by one with a log line.
    static std::shared_ptr<Bundle> openFile(const std::filesystem::path& file, std::string name,
                                            const OpenOptions& options = {});
    static std::shared_ptr<Bundle> openMemory(std::vector<std::uint8_t> bytes, std::string name,
                                              const OpenOptions& options = {});
    // Reads the archive and its entries from a mapped file, which the bundle keeps until unload.
    static std::shared_ptr<Bundle> openMapped(std::shared_ptr<const MappedFile> file, std::string name,
                                              const OpenOptions& options = {});
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::string& name() const;
    // Every entry path, sorted.
    const std::vector<std::string>& paths() const;
    // The exact path when present; else, for a path without extension, the one entry with that stem.
    // An ambiguous stem answers nothing and logs the candidates.
    std::optional<std::string> resolve(std::string_view path) const;
    bool contains(std::string_view path) const { return resolve(path).has_value(); }

    std::optional<std::vector<std::uint8_t>> readBytes(std::string_view path) const;
    std::optional<std::string> readText(std::string_view path) const;

    // The object of type T made from the entry. The bundle holds it until trimUnreferencedObjects() finds
    // nothing else holding it; while anything holds it, a load answers the same object; once freed, the
    // next load makes it again from the entry. Nothing when the entry is missing, no loader is registered
    // for T, or the loader refuses the bytes.
    template <class T>
    std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(loadErased(path, assetTypeKey<T>()));
    }

    // Closes the archive and drops every object made from it (handles held elsewhere stay valid).
    void unload();
    bool isLoaded() const;
    // Objects made from this bundle that are alive.
    std::size_t objectCount() const;

    // Over every open bundle: frees the objects only the bundles hold and stops holding the others (they go
    // when their last handle does). Returns how many were freed. The engine's unload of unused assets calls
    // this.
    static std::size_t trimUnreferencedObjects();

    struct Impl;

private:
    explicit Bundle(std::unique_ptr<Impl> impl);
    // Opens the archive lying in `bytes`, which `impl` keeps alive.
    static std::shared_ptr<Bundle> openBuffer(std::unique_ptr<Impl> impl,
                                              std::span<const std::uint8_t> bytes);
    std::shared_ptr<void> loadErased(std::string_view path, AssetTypeKey type);

    std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine::bundle
