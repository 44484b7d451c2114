/*
 * Converts the ordered bundle list to and from JSON and can take it straight from an opened
 * bundle. fromBundle reads the manifest asset as text and hands it to parse, which checks the
 * entries one by one and gives up at the first bad one, so a manifest is taken whole or not at
 * all. The order of the list is kept in both directions.
 */
#include "engine/bundle/manifest.h"

#include <set>

#include "engine/bundle/asset_path.h"
#include "engine/bundle/bundle.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace engine::bundle {

// The pointer leads into m_Bundles, so it is valid only while the manifest lives and its list is
// not changed.
const ManifestEntry* Manifest::find(std::string_view name) const {
    for (const auto& e : m_Bundles) {
        if (e.m_Name == name)
            return &e;
    }
    return nullptr;
}

std::vector<std::string> Manifest::names() const {
    std::vector<std::string> out;
    out.reserve(m_Bundles.size());
    for (const auto& e : m_Bundles)
        out.push_back(e.m_Name);
    return out;
}

std::string Manifest::toJson() const {
    json::Value list = json::Value::array();
    for (const auto& e : m_Bundles)
        list.push_back({{"name", e.m_Name}, {"hash", e.m_Hash.toHex()}});
    json::Value doc = {{"bundles", std::move(list)}};
    return json::dump(doc);
}

std::optional<Manifest> Manifest::parse(std::string_view text) {
    auto doc = json::parse(text, "bundle manifest");
    if (!doc)
        return std::nullopt;
    auto bad = [](const std::string& why) {
        logWarning("bundle manifest: " + why);
        return std::nullopt;
    };
    // The order matters: each test makes the next one valid, and the key is looked up only once it
    // is known to exist.
    if (!doc->is_object() || !doc->contains("bundles") || !(*doc)["bundles"].is_array()) {
        return bad("no \"bundles\" list");
    }
    Manifest m;
    // Serves only to find repeats; the vector keeps the order, which a set would lose.
    std::set<std::string> seen;
    for (const auto& item : (*doc)["bundles"]) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() ||
            !item.contains("hash") || !item["hash"].is_string()) {
            return bad("an entry lacks a string \"name\" or \"hash\"");
        }
        std::string name = item["name"].get<std::string>();
        if (!isSafeBundleName(name))
            return bad("unsafe bundle name '" + name + "'");
        if (!seen.insert(name).second)
            return bad("bundle '" + name + "' listed twice");
        auto hash = Hash128::fromHex(item["hash"].get<std::string>());
        if (!hash)
            return bad("bundle '" + name + "' has a malformed hash");
        m.m_Bundles.push_back({name, *hash});
    }
    return m;
}

std::optional<Manifest> Manifest::fromBundle(const Bundle& bundle) {
    auto text = bundle.readText(kASSET_PATH);
    // A bundle without the asset is reported here with its name, while bad text is reported inside
    // parse.
    if (!text) {
        logWarning("bundle manifest: " + bundle.name() + " holds no manifest asset");
        return std::nullopt;
    }
    return parse(*text);
}

}  // namespace engine::bundle
