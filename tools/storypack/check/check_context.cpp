/*
 * Gives the content checks a common way to read tables and look up what they refer to. Tables are
 * loaded from disk on first use and kept, and the sets of known texts, items and characters are
 * built from them in the same lazy way. The typed readers return a harmless default when a value
 * is absent or wrong, and report the wrong ones, so a check can go on after a fault. checkPack
 * runs the groups of checks on one shared context, which lets them reuse the loaded tables.
 */
#include "tools/storypack/check/check_context.h"

#include <fstream>

#include "tools/storypack/check/check.h"

namespace storypack {

namespace {
// The readers return references to these when there is nothing to point at, so they must outlive
// the calls; a local empty value would dangle.
const Value kEMPTY_ARRAY = Value::array();
const Value kEMPTY_OBJECT = Value::object();
}  // namespace

std::string CheckContext::tableFile(const std::string& path, bool inPackage) const {
    return m_Pack.shown((inPackage ? "package/" : "bundles/scripts/") + path + ".json");
}

const Value& CheckContext::table(const std::string& path, bool inPackage, bool required) {
    // The prefix keeps a package table and a bundle table with the same path apart in the cache.
    std::string key = (inPackage ? "package:" : "scripts:") + path;
    if (auto it = m_Tables.find(key); it != m_Tables.end())
        return it->second;
    // The empty array is stored before the file is read. Whatever fails below, the caller gets a
    // table it can loop over, and asking again does not report the same fault twice.
    Value& slot = m_Tables[key] = Value::array();
    std::string file = tableFile(path, inPackage);
    std::filesystem::path disk =
        m_Pack.m_Root / ((inPackage ? "package/" : "bundles/scripts/") + path + ".json");
    std::ifstream in(disk, std::ios::binary);
    if (!in) {
        if (required)
            problem(file, "", "missing");
        return slot;
    }
    std::string text{std::istreambuf_iterator<char>(in), {}};
    auto doc = engine::json::parse(text, file);
    if (!doc) {
        problem(file, "", "is not valid JSON");
        return slot;
    }
    if (!doc->is_array()) {
        problem(file, "", "must be a JSON array of rows");
        return slot;
    }
    for (std::size_t i = 0; i < doc->size(); ++i) {
        // The bad row stays in the table, so the positions of later rows still match the file.
        // Code that loops over rows therefore has to test is_object itself.
        if (!(*doc)[i].is_object())
            problem(file, "row " + std::to_string(i + 1), "is not an object");
    }
    slot = std::move(*doc);
    return slot;
}

// A missing key gives 0 without a problem, so a caller can't tell it from a real 0. A value of the
// wrong type also gives 0 but is reported.
long long CheckContext::intOf(const Value& obj, const char* key, const std::string& file,
                              const std::string& place) {
    if (!obj.is_object())
        return 0;
    auto it = obj.find(key);
    if (it == obj.end())
        return 0;
    if (it->is_number_integer())
        return it->get<long long>();
    if (it->is_number_unsigned())
        return static_cast<long long>(it->get<unsigned long long>());
    if (it->is_boolean()) {
        problem(file, place, std::string(key) + " must be a number, not true/false");
        return 0;
    }
    // Fractions are accepted and cut toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    if (it->is_number_float())
        return static_cast<long long>(it->get<double>());
    problem(file, place, std::string(key) + " must be a number");
    return 0;
}

// Follows the same rule as intOf: an absent key quietly gives an empty string, and a value of
// another type is reported first.
std::string CheckContext::stringOf(const Value& obj, const char* key, const std::string& file,
                                   const std::string& place) {
    if (!obj.is_object())
        return {};
    auto it = obj.find(key);
    if (it == obj.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    problem(file, place, std::string(key) + " must be a string");
    return {};
}

// The result points into obj or at the shared empty object, so it is valid only as long as obj is.
// Don't pass a temporary and keep the reference.
const Value& CheckContext::objectOf(const Value& obj, const char* key, const std::string& file,
                                    const std::string& place) {
    if (!obj.is_object())
        return kEMPTY_OBJECT;
    auto it = obj.find(key);
    if (it == obj.end())
        return kEMPTY_OBJECT;
    if (it->is_object())
        return *it;
    problem(file, place, std::string(key) + " must be an object");
    return kEMPTY_OBJECT;
}

// Callers can loop over the result without a test, since a missing or wrong value gives an empty
// array. The lifetime rule of objectOf holds here too.
const Value& CheckContext::arrayOf(const Value& obj, const char* key, const std::string& file,
                                   const std::string& place) {
    if (!obj.is_object())
        return kEMPTY_ARRAY;
    auto it = obj.find(key);
    if (it == obj.end())
        return kEMPTY_ARRAY;
    if (it->is_array())
        return *it;
    problem(file, place, std::string(key) + " must be an array");
    return kEMPTY_ARRAY;
}

bool CheckContext::hasText(long long key) {
    if (!m_Texts) {
        // Filled in before the rows are read, so even an empty or missing table counts as loaded
        // and is not scanned again on the next call.
        m_Texts.emplace();
        for (const auto& row : table("Scripts/STRING_SERVER")) {
            if (row.is_object() && row.contains("INDEX") && row["INDEX"].is_number_integer()) {
                m_Texts->insert(row["INDEX"].get<long long>());
            }
        }
    }
    return m_Texts->count(key) > 0;
}

// Returns -1 for an unknown code, and 0 for a known item whose type is absent or not a whole
// number.
long long CheckContext::itemType(long long code) {
    if (!m_Items) {
        m_Items.emplace();
        for (const auto& row : table("Scripts/ITEM")) {
            if (!row.is_object() || !row.contains("ITEM_CODE") || !row["ITEM_CODE"].is_number_integer())
                continue;
            long long type = row.contains("ITEM_TYPE") && row["ITEM_TYPE"].is_number_integer()
                                 ? row["ITEM_TYPE"].get<long long>()
                                 : 0;
            m_Items->emplace(row["ITEM_CODE"].get<long long>(), type);
        }
    }
    auto it = m_Items->find(code);
    return it == m_Items->end() ? -1 : it->second;
}

// Rests on the -1 from itemType; an item row without a type gives 0 and so still counts as
// present.
bool CheckContext::hasItem(long long code) {
    return itemType(code) >= 0;
}

bool CheckContext::hasCharacter(long long code) {
    if (!m_Characters) {
        m_Characters.emplace();
        for (const auto& row : table("Scripts/CHARACTER")) {
            if (row.is_object() && row.contains("INDEX") && row["INDEX"].is_number_integer()) {
                m_Characters->insert(row["INDEX"].get<long long>());
            }
        }
    }
    return m_Characters->count(code) > 0;
}

// A null sprite list gives false, the same answer as a sprite that is not in the atlas.
bool CheckContext::hasSprite(const std::string& atlas, const std::string& sprite) const {
    const auto* sprites = m_Pack.sprites(atlas);
    return sprites && sprites->count(sprite) > 0;
}

// Positions count from 0 but people count rows from 1: position 4 with INDEX 70 gives "row 5
// (INDEX 70)". Without a whole-number INDEX only the row number is shown.
std::string CheckContext::rowPlace(std::size_t position, const Value& row) {
    std::string place = "row " + std::to_string(position + 1);
    if (row.is_object() && row.contains("INDEX") && row["INDEX"].is_number_integer()) {
        place += " (INDEX " + std::to_string(row["INDEX"].get<long long>()) + ")";
    }
    return place;
}

void checkPack(const PackSource& pack, Problems& problems) {
    CheckContext ctx(pack, problems);
    checkTexts(ctx);
    checkTables(ctx);
    checkDirections(ctx);
    checkStories(ctx);
}

}  // namespace storypack
