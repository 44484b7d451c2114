#pragma once
// `build`: converts every source (through the build cache), writes the bundles, the manifest bundle and
// BundleData.json under DIR/AOS/<version>/, and the package and notice files.
#include <filesystem>
#include <string>

#include "tools/storypack/pack_source.h"
#include "tools/storypack/problems.h"

namespace storypack {

struct BuildSummary {
    std::size_t m_Converted = 0;  // sources converted in this run
    std::size_t m_Reused = 0;     // taken from the build cache
    std::uint64_t m_TotalSize = 0;
    std::filesystem::path m_VersionDir;
};

// Problems are reported with the source file; nothing is published when one occurs.
bool buildPack(const PackSource& pack, const std::filesystem::path& out, Problems& problems,
               BuildSummary& summary);

// The manifest bundle's file name.
inline constexpr const char* kMANIFEST_NAME = "AOS";

}  // namespace storypack
