/*
 * Converts the bundle list between its struct and JSON text. parse fills a local list and returns
 * it only after the last check, so a single bad field gives no list rather than a half-filled one.
 * The manifest name and hash are required, while the sizes and the total may be absent and then
 * stay empty and 0. toJson writes the same four keys that parse reads.
 */
#include "engine/bundle/bundle_list.h"

#include <cmath>

#include "engine/bundle/asset_path.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace engine::bundle {

namespace {

// Unsigned numbers are taken first, so a size above the signed 64-bit maximum never passes through
// int64_t.
std::optional<std::uint64_t> asSize(const json::Value& v) {
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>();
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        return i >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(i)) : std::nullopt;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The bound lies just under 2^64 (about 1.845e19), because casting a double outside the
        // target's range is undefined. NaN needs the isfinite test, as both comparisons are false
        // for it. A fraction is cut off: 12.7 becomes 12.
        if (!std::isfinite(d) || d < 0 || d > 1.8e19)
            return std::nullopt;
        return static_cast<std::uint64_t>(d);
    }
    return std::nullopt;
}

}  // namespace

// A linear search, so its cost grows with the list. A result of 0 does not tell an unlisted name
// from one listed with size 0.
std::uint64_t BundleList::sizeOf(std::string_view name) const {
    for (const auto& [n, size] : m_BundleSizes) {
        if (n == name)
            return size;
    }
    return 0;
}

std::string BundleList::toJson() const {
    json::Value sizes = json::Value::object();
    for (const auto& [name, size] : m_BundleSizes)
        sizes[name] = size;
    json::Value doc = {{"MANIFEST_NAME", m_ManifestName},
                       {"HASH", m_Hash.toHex()},
                       {"BUNDLE_SIZE", std::move(sizes)},
                       {"TOTAL_SIZE", m_TotalSize}};
    return json::dump(doc);
}

std::optional<BundleList> BundleList::parse(std::string_view text) {
    auto doc = json::parse(text, kFILE_NAME);
    if (!doc)
        return std::nullopt;
    auto bad = [](const std::string& why) {
        logWarning(std::string(kFILE_NAME) + ": " + why);
        return std::nullopt;
    };
    if (!doc->is_object())
        return bad("not an object");
    BundleList list;
    auto name = doc->find("MANIFEST_NAME");
    if (name == doc->end() || !name->is_string())
        return bad("MANIFEST_NAME must be a string");
    list.m_ManifestName = name->get<std::string>();
    // The same test that BundleCache applies before a name becomes a folder.
    if (!isSafeBundleName(list.m_ManifestName))
        return bad("MANIFEST_NAME is not a plain file name");
    auto hash = doc->find("HASH");
    if (hash == doc->end() || !hash->is_string())
        return bad("HASH must be a string");
    auto parsed = Hash128::fromHex(hash->get<std::string>());
    if (!parsed)
        return bad("HASH must be 32 hexadecimal digits");
    list.m_Hash = *parsed;
    auto sizes = doc->find("BUNDLE_SIZE");
    if (sizes != doc->end()) {
        if (!sizes->is_object())
            return bad("BUNDLE_SIZE must be an object");
        for (auto it = sizes->begin(); it != sizes->end(); ++it) {
            auto size = asSize(it.value());
            if (!size)
                return bad("BUNDLE_SIZE." + it.key() + " must be a size in bytes");
            list.m_BundleSizes.emplace_back(it.key(), *size);
        }
    }
    // The total is kept as written and is not compared with the sum of the single sizes.
    auto total = doc->find("TOTAL_SIZE");
    if (total != doc->end()) {
        auto size = asSize(*total);
        if (!size)
            return bad("TOTAL_SIZE must be a size in bytes");
        list.m_TotalSize = *size;
    }
    return list;
}

}  // namespace engine::bundle
