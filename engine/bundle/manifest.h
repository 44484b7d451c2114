#pragma once
// The manifest: the ordered names of a content version's bundles, each with its 128-bit hash. It travels
// as a bundle holding one manifest asset.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/hash128.h"

namespace engine::bundle {

class Bundle;

struct ManifestEntry {
    std::string m_Name;
    Hash128 m_Hash;
};

struct Manifest {
    static constexpr const char* kASSET_PATH = "BundleManifest.json";

    std::vector<ManifestEntry> m_Bundles;  // in order

    const ManifestEntry* find(std::string_view name) const;
    std::vector<std::string> names() const;

    std::string toJson() const;
    // Refuses malformed text, unsafe or repeated names and bad hashes, with a log line.
    static std::optional<Manifest> parse(std::string_view text);
    static std::optional<Manifest> fromBundle(const Bundle& bundle);
};

}  // namespace engine::bundle
