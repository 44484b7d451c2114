#include "backend/server/scripts_content.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_list.h"
#include "engine/bundle/hash128.h"
#include "engine/bundle/manifest.h"
#include "engine/core/log.h"

namespace backend {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSCRIPTS_BUNDLE = "scripts";

// Entries are full asset paths: "<bundle prefix>Scripts/ITEM.json". The prefix is the pack's setting, so it
// is read from the bundle itself.
class BundleContentSource final : public ContentSource {
public:
    BundleContentSource(std::shared_ptr<engine::bundle::Bundle> bundle, std::string prefix, std::string shown)
        : m_Bundle(std::move(bundle)), m_Prefix(std::move(prefix)), m_Shown(std::move(shown)) {}

    std::optional<std::string> readJson(const std::string& path) const override {
        if (path.find("..") != std::string::npos || path.starts_with("/"))
            return std::nullopt;
        const std::string entry = m_Prefix + path + ".json";
        if (!m_Bundle->contains(entry))
            return std::nullopt;
        return m_Bundle->readText(entry);
    }
    std::string describe() const override { return "bundle " + m_Shown; }

private:
    std::shared_ptr<engine::bundle::Bundle> m_Bundle;
    std::string m_Prefix;
    std::string m_Shown;
};

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The hash the manifest names for the scripts bundle, after checking the manifest against the bundle list.
std::optional<engine::bundle::Hash128> listedScriptsHash(const fs::path& versionDir) {
    const fs::path listFile = versionDir / engine::bundle::BundleList::kFILE_NAME;
    auto listText = readFile(listFile);
    if (!listText) {
        engine::logError("cannot read " + listFile.string() +
                         " (is this a content tree built by storypack?)");
        return std::nullopt;
    }
    auto list = engine::bundle::BundleList::parse(*listText);
    if (!list)
        return std::nullopt;
    const fs::path manifestFile = versionDir / list->m_ManifestName;
    auto manifestHash = engine::bundle::hashFile(manifestFile);
    if (!manifestHash || *manifestHash != list->m_Hash) {
        engine::logError("the manifest " + manifestFile.string() + " is missing or does not match " +
                         listFile.string());
        return std::nullopt;
    }
    auto manifestBundle = engine::bundle::Bundle::openFile(manifestFile, "manifest");
    auto manifest = manifestBundle ? engine::bundle::Manifest::fromBundle(*manifestBundle) : std::nullopt;
    if (!manifest)
        return std::nullopt;
    const engine::bundle::ManifestEntry* entry = manifest->find(kSCRIPTS_BUNDLE);
    if (!entry) {
        engine::logError("the manifest " + manifestFile.string() + " lists no scripts bundle");
        return std::nullopt;
    }
    return entry->m_Hash;
}

std::optional<std::string> prefixOf(const engine::bundle::Bundle& bundle) {
    for (const auto& path : bundle.paths()) {
        for (size_t p = path.find("Scripts/"); p != std::string::npos; p = path.find("Scripts/", p + 1))
            if (p == 0 || path[p - 1] == '/')
                return path.substr(0, p);
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<ContentSource> openScriptsBundle(const std::string& contentDir, int64_t version) {
    if (contentDir.empty()) {
        engine::logError(
            "no rules to serve: start with --content DIR (the built content tree) or --scripts DIR");
        return nullptr;
    }
    if (version <= 0) {
        engine::logError("the config's status names no content version (BUNDLE_VERSION of client version 8)");
        return nullptr;
    }
    const fs::path versionDir = fs::path(contentDir) / "AOS" / std::to_string(version);
    auto listed = listedScriptsHash(versionDir);
    if (!listed)
        return nullptr;
    // The rules must be the ones the clients of this version download.
    const fs::path file = versionDir / kSCRIPTS_BUNDLE;
    auto actual = engine::bundle::hashFile(file);
    if (!actual || *actual != *listed) {
        engine::logError(file.string() + " is missing or does not match its manifest entry");
        return nullptr;
    }
    auto bundle = engine::bundle::Bundle::openFile(file, kSCRIPTS_BUNDLE);
    if (!bundle)
        return nullptr;
    auto prefix = prefixOf(*bundle);
    if (!prefix) {
        engine::logError(file.string() + " holds no Scripts/ tables");
        return nullptr;
    }
    return std::make_unique<BundleContentSource>(bundle, *prefix, file.string());
}

}  // namespace backend
