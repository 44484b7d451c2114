/*
 * Turns a content folder into a PackSource, the list of items to convert together with the names
 * they will have afterwards. readPackSource checks the folder and pack.json, settles the bundle
 * order, then lets a Scanner walk the bundles, package and notices trees. The scanner works out
 * each output name without converting anything and records it, so the lookups below can answer
 * whether an asset exists before a build. Problems are collected along the way, and only those
 * that make further reading pointless end it early.
 */
#include "tools/storypack/pack_source.h"

#include <algorithm>
#include <fstream>

#include "engine/bundle/asset_path.h"
#include "engine/json/json.h"
#include "tools/storypack/source_tree.h"

namespace storypack {

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool plainName(const std::string& name) {
    if (name.empty())
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// Names starting with '_' or '.' are passed over without a report, which leaves room for drafts
// and hidden files beside the content.
bool skipped(const std::string& name) {
    return name.empty() || name[0] == '_' || name[0] == '.';
}

// Fills m_Pack through a reference, so the pack must outlive the scanner. One scanner serves all
// areas; the area in the key keeps their outputs apart.
struct Scanner {
    PackSource& m_Pack;
    Problems& m_Problems;
    std::map<std::string, std::string> m_Outputs;  // "<area>:<bundle>:<asset>" -> source rel

    void add(SourceItem item) {
        std::string key =
            std::to_string(static_cast<int>(item.m_Area)) + ":" + item.m_Bundle + ":" + item.m_AssetPath;
        auto [it, fresh] = m_Outputs.emplace(key, item.m_SourceRel);
        // Two sources must not make the same output. Names are scanned in sorted order, so with
        // icon.png and icon.svg side by side the copy is kept and the SVG is reported and left
        // out.
        if (!fresh) {
            m_Problems.add(
                m_Pack.shown(item.m_SourceRel), "",
                "makes '" + item.m_AssetPath + "', which " + m_Pack.shown(it->second) + " makes too");
            return;
        }
        // Reads item by reference, so it must run before item is moved into m_Items at the end.
        // Notices are not recorded, as neither asset set covers them.
        auto record = [&](const std::string& path) {
            if (item.m_Area == Area::Bundles)
                m_Pack.m_BundleAssets[item.m_Bundle].insert(path);
            if (item.m_Area == Area::Package)
                m_Pack.m_PackageAssets.insert(path);
        };
        if (item.m_Kind == SourceKind::Atlas) {
            std::string base = item.m_AssetPath.substr(0, item.m_AssetPath.size() - 6);  // drop ".asset"
            record(base + ".asset");
            record(base + ".png");
            std::set<std::string> names;
            for (const auto& [name, file] : atlasSpriteFiles(item.m_Source))
                names.insert(name);
            // The key has the form that sprites() looks up: bundles/atlas/Atlas/ui.atlas is stored
            // as "atlas:Atlas/ui".
            std::string scope = item.m_Area == Area::Bundles ? item.m_Bundle : "package";
            m_Pack.m_AtlasSprites[scope + ":" + base] = std::move(names);
        } else {
            record(item.m_AssetPath);
        }
        m_Pack.m_Items.push_back(std::move(item));
    }

    // Walks one folder and its subfolders. relBase follows the source path for messages, while
    // assetBase starts empty at the bundle's root and becomes the path inside the pack.
    void scan(Area area, const std::string& bundle, const fs::path& dir, const std::string& relBase,
              const std::string& assetBase) {
        std::vector<fs::directory_entry> entries;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            entries.push_back(e);
        // Directory order is unspecified; sorting makes the item order, and the choice of which
        // duplicate is reported, the same on every run.
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
        for (const auto& e : entries) {
            std::string name = e.path().filename().string();
            if (skipped(name))
                continue;
            std::string rel = relBase + "/" + name;
            std::string asset = assetBase.empty() ? name : assetBase + "/" + name;
            if (!plainName(name)) {
                m_Problems.add(m_Pack.shown(rel), "",
                               "name has characters other than letters, digits, '_', '-' and '.'");
                continue;
            }
            if (e.is_directory()) {
                // An atlas folder is one item and is not descended into, so its sprites do not
                // become assets of their own.
                if (endsWith(name, ".atlas")) {
                    std::string base = asset.substr(0, asset.size() - 6);
                    add({area, bundle, e.path(), rel, base + ".asset", SourceKind::Atlas});
                } else {
                    scan(area, bundle, e.path(), rel, asset);
                }
                continue;
            }
            if (!e.is_regular_file())
                continue;
            if (endsWith(name, ".sound.json")) {
                // the recipe's format picks the extension; read it now so lookups know the output name
                std::string ext = soundExtension(e.path());
                // ".sound.json" has 11 characters: "door.sound.json" becomes "door.wav", or
                // "door.ogg" if the recipe says so. The suffix tests come before the final branch,
                // which would copy the recipe as it is.
                add({area, bundle, e.path(), rel, asset.substr(0, asset.size() - 11) + ext,
                     SourceKind::Sound});
            } else if (endsWith(name, ".video.json")) {
                add({area, bundle, e.path(), rel, asset.substr(0, asset.size() - 11) + ".mp4",
                     SourceKind::Video});
            } else if (endsWith(name, ".svg")) {
                add({area, bundle, e.path(), rel, asset.substr(0, asset.size() - 4) + ".png",
                     SourceKind::Svg});
            } else {
                add({area, bundle, e.path(), rel, asset, SourceKind::Copy});
            }
        }
    }

    std::string soundExtension(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        auto doc = engine::json::parse(text, file.string());
        if (doc && doc->is_object() && doc->contains("format") && (*doc)["format"] == "ogg")
            return ".ogg";
        return ".wav";  // a bad format is reported when the recipe is checked
    }
};

}  // namespace

// The bundles a pack must have. Their order here is also the order in which they are written and
// listed; additional bundles follow them.
const std::vector<std::string>& knownBundles() {
    static const std::vector<std::string> kNAMES = {
        "atlas",          "bg",  "character", "scripts", "lobbycharacter", "mission", "bgm",
        "titlecharacter", "sfx", "share",     "illust",  "screeneffect"};
    return kNAMES;
}

// Builds the path used in messages. Trailing slashes are trimmed, so "content/" and "bg" give
// "content/bg", while a lone "/" is kept.
std::string PackSource::shown(const std::string& rel) const {
    std::string base = m_Shown;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return rel.empty() ? base : base + "/" + rel;
}

bool PackSource::hasAsset(const std::string& bundle, const std::string& path) const {
    auto it = m_BundleAssets.find(bundle);
    return it != m_BundleAssets.end() && it->second.count(path) > 0;
}

// Counts the assets that share a stem, so a caller can tell a missing name (0) from an ambiguous
// one (more than 1). An unknown bundle counts as 0.
std::size_t PackSource::countStem(const std::string& bundle, const std::string& stem) const {
    auto it = m_BundleAssets.find(bundle);
    if (it == m_BundleAssets.end())
        return 0;
    std::size_t n = 0;
    for (const auto& p : it->second) {
        if (engine::bundle::stemOf(p) == stem)
            ++n;
    }
    return n;
}

// Covers only atlases directly under Atlas in the atlas bundle. Null means there is no such atlas,
// which differs from an atlas with an empty set.
const std::set<std::string>* PackSource::sprites(const std::string& atlasName) const {
    auto it = m_AtlasSprites.find("atlas:Atlas/" + atlasName);
    return it == m_AtlasSprites.end() ? nullptr : &it->second;
}

// Maps sprite names, meaning file names without the extension, to their files. Subfolders are not
// searched, and a folder that cannot be read gives an empty map.
std::map<std::string, fs::path> atlasSpriteFiles(const fs::path& folder) {
    std::map<std::string, fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        if (skipped(name) || !e.is_regular_file())
            continue;
        if (endsWith(name, ".svg") || endsWith(name, ".png"))
            out.emplace(name.substr(0, name.size() - 4), e.path());
    }
    return out;
}

// A returned pack does not mean success: wrong fields and missing bundles are added to problems
// while reading goes on. Callers have to check both, as runGraph does.
std::optional<PackSource> readPackSource(const fs::path& root, const std::string& shown, Problems& problems) {
    PackSource pack;
    pack.m_Root = root;
    pack.m_Shown = shown;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        problems.add(shown, "", "is not a folder");
        return std::nullopt;
    }
    // Runs before pack.json or any other content is opened.
    if (!checkTreeLinks(root, shown, problems))
        return std::nullopt;
    std::ifstream in(root / "pack.json", std::ios::binary);
    if (!in) {
        problems.add(pack.shown("pack.json"), "", "missing");
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), {}};
    std::string reason;
    // An empty place means the text parsed; otherwise it says where the error is and reason says
    // why.
    if (std::string place = jsonErrorPlace(text, reason); !place.empty()) {
        problems.add(pack.shown("pack.json"), place, "is not valid JSON: " + reason);
        return std::nullopt;
    }
    auto doc = engine::json::parse(text, "pack.json");
    if (!doc || !doc->is_object()) {
        problems.add(pack.shown("pack.json"), "", "is not a JSON object");
        return std::nullopt;
    }
    if (!doc->contains("version") || !(*doc)["version"].is_number_integer() ||
        (*doc)["version"].get<long>() < 0) {
        problems.add(pack.shown("pack.json"), "version", "must be an integer >= 0");
    } else {
        pack.m_Version = (*doc)["version"].get<int>();
    }
    if (!doc->contains("bundlePrefix") || !(*doc)["bundlePrefix"].is_string()) {
        problems.add(pack.shown("pack.json"), "bundlePrefix", "must be a string");
    } else {
        pack.m_Prefix = (*doc)["bundlePrefix"].get<std::string>();
        // An empty prefix is allowed. Otherwise the closing '/' is required, because asset paths
        // are appended directly, and it is cut off before the path check: "Assets/" is tested as
        // "Assets".
        if (!pack.m_Prefix.empty() &&
            (pack.m_Prefix.back() != '/' ||
             !engine::bundle::isSafeEntryPath(pack.m_Prefix.substr(0, pack.m_Prefix.size() - 1)))) {
            problems.add(pack.shown("pack.json"), "bundlePrefix",
                         "must be a relative folder path ending in '/'");
        }
    }

    Scanner scanner{pack, problems, {}};
    fs::path bundles = root / "bundles";
    std::set<std::string> present;
    // If the bundles folder cannot be opened the loop does not run, and each known bundle is then
    // reported as missing.
    for (const auto& e : fs::directory_iterator(bundles, ec)) {
        std::string name = e.path().filename().string();
        if (e.is_directory() && !skipped(name))
            present.insert(name);
    }
    for (const auto& name : knownBundles()) {
        if (!present.count(name)) {
            problems.add(pack.shown("bundles/" + name), "",
                         "missing: every bundle of the manifest must exist");
        } else {
            pack.m_BundleOrder.push_back(name);
        }
    }
    // The set is sorted, so additional bundles join the order by name.
    for (const auto& name : present) {
        if (std::find(knownBundles().begin(), knownBundles().end(), name) != knownBundles().end())
            continue;
        // The name must equal its own lower-case form: "Event" is refused because it lowers to
        // "event".
        if (!engine::bundle::isSafeBundleName(name) || name != [&] {
                std::string lower = name;
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return lower;
            }()) {
            problems.add(pack.shown("bundles/" + name), "",
                         "bundle names are lower-case letters, digits, '_', '-'");
            continue;
        }
        pack.m_BundleOrder.push_back(name);
    }
    for (const auto& name : pack.m_BundleOrder) {
        scanner.scan(Area::Bundles, name, bundles / name, "bundles/" + name, "");
        // The lookup creates an empty set for a bundle without files, so a folder holding only
        // skipped names is reported here too.
        if (pack.m_BundleAssets[name].empty()) {
            problems.add(pack.shown("bundles/" + name), "", "is empty: ship at least one file");
        }
    }
    // Package and notices are optional; a missing folder is simply not scanned.
    if (fs::is_directory(root / "package", ec))
        scanner.scan(Area::Package, "", root / "package", "package", "");
    if (fs::is_directory(root / "notices", ec))
        scanner.scan(Area::Notices, "", root / "notices", "notices", "");
    return pack;
}

}  // namespace storypack
