/*
 * Turns table text into DirectionData lists and a short list of facts into a complete player
 * record for the director tests. Tables come from the content folder or from JSON written in the
 * test; records go through the same keyed JSON that DataManager accepts, so its own parsing is
 * exercised too.
 */
#pragma once
// The demo content's direction sequence and a player's record built from a few facts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/record.h"
#include "game/tables/table_records.h"
#include "game/user/data_manager.h"

// A file that cannot be opened gives an empty string rather than an error; the caller notices when
// it parses the text.
inline std::string ReadContentFile(const std::string& relative) {
    std::ifstream in(std::string(STORY_TEST_SOURCE_DIR) + "/content/bundles/scripts/Scripts/" + relative,
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<DirectionData> DemoDirections() {
    auto list = engine::json::readRecordList<DirectionData>(ReadContentFile("DIRECTION_SEQ.json"));
    EXPECT_TRUE(list.has_value());
    return list.value_or(std::vector<DirectionData>{});
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. Text that fails
// to parse marks the test as failed and yields an empty list.
inline std::vector<DirectionData> Directions(const char* json) {
    auto list = engine::json::readRecordList<DirectionData>(json);
    EXPECT_TRUE(list.has_value());
    return list.value_or(std::vector<DirectionData>{});
}

// A record at `scene` of play-through `round`, with favor per character, an equipped costume and clears.
struct UserFacts {
    int scene = 0;
    int round = 0;
    std::vector<std::pair<int, int>> favor;
    int clothes = 0;
    std::vector<std::pair<int, int>> clears;  // INDEX, ROUND
    std::vector<std::pair<int, int>> items;   // ITEM_CODE, QTY
    std::string name = "Mina";
};

inline nlohmann::ordered_json UserJson(const UserFacts& facts) {
    // The server's keyed form of the record's lists.
    nlohmann::ordered_json favor = nlohmann::ordered_json::object();
    // Favor {3, 50} becomes "3": {"QTY": 50}, and a repeated index keeps its last value. Starting
    // from object() makes an empty list {} instead of null.
    for (auto [index, qty] : facts.favor)
        favor[std::to_string(index)] = {{"QTY", qty}};
    nlohmann::ordered_json clears = nlohmann::ordered_json::object();
    for (auto [index, round] : facts.clears)
        clears[std::to_string(index)] = {{"ROUND", round}, {"DT", 1}};
    nlohmann::ordered_json items = nlohmann::ordered_json::object();
    for (auto [code, qty] : facts.items)
        items[std::to_string(code)] = {{"ITEM_CODE", code}, {"QTY", qty}};
    return {{"NAME", facts.name},
            {"CLOTHES_INDEX", facts.clothes},
            {"ITEM", items},
            {"STORY",
             {{"SCENE_NUMBER", facts.scene}, {"ROUND", facts.round}, {"FAVOR", favor}, {"CLEAR", clears}}}};
}

inline void SetUser(DataManager& user, const UserFacts& facts) {
    // Clearing first keeps facts of an earlier call from leaking into the next record.
    user.ClearUserData();
    user.SetUserData(UserJson(facts), SettingData::kLOGIN_TYPE::Guest);
}
