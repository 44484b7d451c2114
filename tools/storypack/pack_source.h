#pragma once
// The content source tree as storypack sees it: pack settings, and every asset each bundle, the package and
// the notices will hold, with the source it is made from. Reading it converts nothing.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/storypack/problems.h"

namespace storypack {

enum class SourceKind { Copy, Svg, Sound, Video, Atlas };

enum class Area { Bundles, Package, Notices };

struct SourceItem {
    Area m_Area = Area::Bundles;
    std::string m_Bundle;            // bundle name (Area::Bundles only)
    std::filesystem::path m_Source;  // the file, or the atlas folder
    std::string m_SourceRel;         // relative to the source root, '/'-separated
    std::string m_AssetPath;         // output path inside its bundle or area; an atlas's ".asset" path
    SourceKind m_Kind = SourceKind::Copy;
};

struct PackSource {
    std::filesystem::path m_Root;
    std::string m_Shown;  // the root as the user typed it, for messages
    int m_Version = 0;
    std::string m_Prefix;
    std::vector<std::string> m_BundleOrder;
    std::vector<SourceItem> m_Items;
    std::map<std::string, std::set<std::string>> m_BundleAssets;  // bundle -> asset paths (no prefix)
    std::set<std::string> m_PackageAssets;
    std::map<std::string, std::set<std::string>>
        m_AtlasSprites;  // "bundle:Atlas/Name" or "package:Atlas/Name"

    std::string shown(const std::string& rel) const;
    bool hasAsset(const std::string& bundle, const std::string& path) const;
    // For lookups without extension: how many assets of the bundle have this stem.
    std::size_t countStem(const std::string& bundle, const std::string& stem) const;
    const std::set<std::string>* sprites(
        const std::string& atlasName) const;  // the bundle atlas "Atlas/<Name>"
};

// The bundles the game names, in manifest order.
const std::vector<std::string>& knownBundles();

std::optional<PackSource> readPackSource(const std::filesystem::path& root, const std::string& shown,
                                         Problems& problems);

// "Atlas/Name.atlas" -> "Atlas/Name"; sprites of an atlas folder, by name -> picture file.
std::map<std::string, std::filesystem::path> atlasSpriteFiles(const std::filesystem::path& folder);

}  // namespace storypack
