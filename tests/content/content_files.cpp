/*
 * Reads the pack's JSON files and indexes their rows by an integer field. Rows go from load or
 * table into the two grouping functions, which key them through intOf; a null from a failed load
 * gives them an empty map.
 */
#include "tests/content/content_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace content_test {

std::string contentDir() {
    const char* root = std::getenv("STORY_SOURCE_DIR");
    return std::string(root ? root : ".") + "/content";
}

engine::json::Value load(const std::string& relative) {
    std::ifstream in(contentDir() + "/" + relative, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read content/" << relative;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto value = engine::json::parse(text.str(), relative);
    if (!value) {
        ADD_FAILURE() << "malformed JSON in content/" << relative;
        return nullptr;
    }
    return *value;
}

engine::json::Value table(const std::string& name) {
    return load("bundles/scripts/Scripts/" + name + ".json");
}

std::map<int, engine::json::Value> rowsByIndex(const engine::json::Value& rows) {
    std::map<int, engine::json::Value> byIndex;
    if (!rows.is_array())
        return byIndex;
    // A later row with the same INDEX replaces the earlier one, so a map smaller than the table
    // reveals duplicates.
    for (const auto& row : rows)
        byIndex[intOf(row, "INDEX")] = row;
    return byIndex;
}

std::map<int, std::vector<engine::json::Value>> choicesByGroup(const engine::json::Value& select) {
    std::map<int, std::vector<engine::json::Value>> groups;
    if (!select.is_array())
        return groups;
    for (const auto& entry : select)
        groups[intOf(entry, "GROUP_CODE")].push_back(entry);
    return groups;
}

int intOf(const engine::json::Value& object, const char* key) {
    if (!object.is_object())
        return 0;
    auto it = object.find(key);
    // Only integers count: a missing key, the text "3" and the float 3.0 all read as 0.
    return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace content_test
