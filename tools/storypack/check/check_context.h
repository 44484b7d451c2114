#pragma once
// Shared state of one check run: the source tree, the tables read so far, and helpers that read fields
// the way the game does (a missing key is the default) while reporting wrong types.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/json/json.h"
#include "tools/storypack/pack_source.h"
#include "tools/storypack/problems.h"

namespace storypack {

using engine::json::Value;

class CheckContext {
public:
    CheckContext(const PackSource& pack, Problems& problems) : m_Pack(pack), m_Problems(problems) {}

    const PackSource& pack() const { return m_Pack; }
    // The JSON array of the table "Scripts/<name>" in the scripts bundle (or the package); an empty array
    // after reporting when it is missing or malformed.
    const Value& table(const std::string& path, bool inPackage = false, bool required = true);
    std::string tableFile(const std::string& path, bool inPackage = false) const;

    void problem(const std::string& file, const std::string& place, const std::string& what) {
        m_Problems.add(file, place, what);
    }

    // Field readers: missing -> default; present with a wrong type -> a problem and the default.
    long long intOf(const Value& obj, const char* key, const std::string& file, const std::string& place);
    std::string stringOf(const Value& obj, const char* key, const std::string& file,
                         const std::string& place);
    const Value& objectOf(const Value& obj, const char* key, const std::string& file,
                          const std::string& place);
    const Value& arrayOf(const Value& obj, const char* key, const std::string& file,
                         const std::string& place);

    // Lookups shared by several checks.
    bool hasText(long long key);
    bool hasItem(long long code);
    long long itemType(long long code);  // -1 when no such item
    bool hasCharacter(long long code);
    bool hasSprite(const std::string& atlas, const std::string& sprite) const;
    bool hasAsset(const std::string& bundle, const std::string& path) const {
        return m_Pack.hasAsset(bundle, path);
    }

    static std::string rowPlace(std::size_t position, const Value& row);

private:
    const PackSource& m_Pack;
    Problems& m_Problems;
    std::map<std::string, Value> m_Tables;
    std::optional<std::set<long long>> m_Texts;
    std::optional<std::map<long long, long long>> m_Items;
    std::optional<std::set<long long>> m_Characters;
};

void checkStories(CheckContext& ctx);
void checkDirections(CheckContext& ctx);
void checkTables(CheckContext& ctx);
void checkTexts(CheckContext& ctx);

}  // namespace storypack
