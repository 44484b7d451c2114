// The first playable slice: a fresh data folder, the embedded server and the demo content. storygame runs
// headless with its bot until the second episode clear; the events show the way there in order, the server's
// database holds both clears, the scene the direction table moves to and the granted favor, and the
// screenshots show the lobby, the episode list, a story row and the choice layer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = fs::path(STORY_TEST_BINARY_DIR) / "bin";
// Its own build of the demo content, so that it never races the other flow tests' builds.
const fs::path kContent = fs::path(STORY_TEST_BINARY_DIR) / "first-slice-content";

struct Event {
    std::string m_Kind;
    engine::json::Value m_Value;
};

// The one player record in the server's database.
std::optional<engine::json::Value> ServerRecord(const fs::path& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    std::optional<engine::json::Value> record;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT record FROM users", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (text)
            record = engine::json::parse(text, "record");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return record;
}

class FirstSlice : public ::testing::Test {
protected:
    void SetUp() override {
        std::string build = (kBin / "storypack").string() + " build " +
                            (fs::path(STORY_TEST_SOURCE_DIR) / "content").string() + " --out " +
                            kContent.string() + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(build.c_str()), 0) << build;
        std::random_device rd;
        m_Dir = fs::temp_directory_path() / ("first-slice-" + std::to_string(rd()));
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure())
            fs::remove_all(m_Dir, ec);
        else
            std::fprintf(stderr, "kept %s\n", m_Dir.c_str());
    }
    fs::path m_Dir;
};

TEST_F(FirstSlice, NewPlayerPlaysThePrologueAndTheNextEpisode) {
    const fs::path events = m_Dir / "ev.jsonl";
    const fs::path shots = m_Dir / "shots";
    const std::string command =
        "cd " + m_Dir.string() + " && " + (kBin / "storygame").string() +
        " --headless --bot --until episode-cleared:2 --data-dir data --events ev.jsonl"
        " --screenshot-dir shots > run.out 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "see " << (m_Dir / "run.out");

    std::vector<Event> list;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
        auto value = engine::json::parse(line, "event");
        ASSERT_TRUE(value.has_value()) << line;
        list.push_back({value->value("event", ""), *value});
    }
    // Each step of the slice, in this order.
    struct Step {
        const char* m_Kind;
        const char* m_Key;
        std::string m_Value;  // empty: any
    };
    const Step steps[] = {
        {"top-layer", "class", "UITitleLogo"},
        {"bundle-question", "", ""},
        {"bundle-complete", "", ""},
        {"top-layer", "class", "UITitle"},
        {"signed-in", "login_type", "Guest"},
        {"lobby-enter-story", "", ""},
        {"layer-pushed", "class", "UIInputName"},
        {"choice", "", ""},
        {"episode-cleared", "episode", "100"},
        {"lobby", "", ""},
        {"episode-list", "", ""},
        {"choice", "", ""},
        {"episode-cleared", "episode", "101"},
    };
    size_t at = 0;
    for (const Step& step : steps) {
        bool found = false;
        for (; at < list.size() && !found; ++at) {
            const Event& e = list[at];
            if (e.m_Kind != step.m_Kind)
                continue;
            if (!*step.m_Key) {
                found = true;
                continue;
            }
            const auto& v = e.m_Value[step.m_Key];
            found = (v.is_string() && v.get<std::string>() == step.m_Value) ||
                    (v.is_number_integer() && std::to_string(v.get<std::int64_t>()) == step.m_Value);
        }
        EXPECT_TRUE(found) << "no " << step.m_Kind << " " << step.m_Key << "=" << step.m_Value
                           << " after the "
                           << "previous step";
    }

    // The server's record: both clears, the scene the direction table moves to, the favor the choices gave.
    auto record = ServerRecord(m_Dir / "data" / "server.sqlite");
    ASSERT_TRUE(record.has_value());
    const auto& story = (*record)["STORY"];
    EXPECT_TRUE(story["CLEAR"].contains("100"));
    EXPECT_TRUE(story["CLEAR"].contains("101"));
    EXPECT_EQ(story["SCENE_NUMBER"], 2) << "prologue 100 leads to scene 1, episode 101 to scene 2";
    EXPECT_EQ(story["REWARD_SCENE_NUMBER"], 1) << "the main episode's reward waits";
    ASSERT_TRUE(story.contains("FAVOR"));
    EXPECT_FALSE(story["FAVOR"].empty()) << "the choices granted favor";
    EXPECT_EQ((*record)["NAME"], "Mina");

    // Screenshots of the lobby, the episode list, a story row and the choice layer.
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(shots))
        names.push_back(file.path().filename().string());
    for (const char* screen : {"-UILobby.png", "-UIEpisode.png", "-Story.png", "-UISelect.png"}) {
        bool shot = false;
        for (const std::string& name : names)
            shot = shot || name.find(screen) != std::string::npos;
        EXPECT_TRUE(shot) << "no screenshot " << screen;
    }
}

}  // namespace
