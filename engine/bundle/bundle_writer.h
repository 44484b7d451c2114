#pragma once
// Writes bundle archives so that equal input gives equal bytes: entries sorted by path, one fixed time stamp,
// fixed attributes and compression settings.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::bundle {

struct BundleEntry {
    std::string m_Path;
    std::vector<std::uint8_t> m_Bytes;
    bool m_Compress = true;  // false for data that is compressed already (PNG, OGG, MP4)
};

// Whether deflating `bytes` saves enough to be worth a decompression at every read (a tenth at least).
bool worthCompressing(const std::vector<std::uint8_t>& bytes);

// Refuses unsafe or repeated paths. The file appears whole or not at all. An entry to compress that
// deflate barely shrinks (sampled sound, noise) is stored as it is.
bool writeBundle(const std::filesystem::path& target, std::vector<BundleEntry> entries);

}  // namespace engine::bundle
