#pragma once
// The bundle list of a content version (BundleData.json): the manifest's file name and hash, and the size
// of every bundle.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/bundle/hash128.h"

namespace engine::bundle {

struct BundleList {
    static constexpr const char* kFILE_NAME = "BundleData.json";

    std::string m_ManifestName;
    Hash128 m_Hash;
    std::vector<std::pair<std::string, std::uint64_t>> m_BundleSizes;  // in file order
    std::uint64_t m_TotalSize = 0;

    // A name that is not listed counts 0 bytes.
    std::uint64_t sizeOf(std::string_view name) const;

    std::string toJson() const;
    // Refuses malformed text and wrong types (naming the key) with a log line.
    static std::optional<BundleList> parse(std::string_view text);
};

}  // namespace engine::bundle
