// The first playable slice: a fresh data folder, the embedded server and the demo content. storygame runs
// headless with its bot until the second episode clear; the events show the way there in order, the server's
// database holds both clears, the scene the direction table moves to and the granted favor, and the
// screenshots show the lobby, the episode list, a story row and the choice layer. The runs are strict: an
// error log line ends them non-zero.
#include <gtest/gtest.h>

#include <memory>

#include <sqlite3.h>
#include "tests/e2e/run_folder.h"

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
    // CTest builds the demo content before these tests (the demo_content fixture); storygame reads it there.
    void SetUp() override {
        m_Folder = std::make_unique<RunFolder>("first-slice");
        m_Dir = m_Folder->Path();
    }
    void TearDown() override { m_Folder->Finish(HasFailure()); }
    // Runs storygame headless with its bot in the test's folder; the events it wrote, in order.
    std::vector<Event> Play(const std::string& arguments) {
        const std::string command = "cd " + m_Dir.string() + " && " + (kBin / "storygame").string() +
                                    " --headless --strict --bot --data-dir data --events ev.jsonl " +
                                    arguments + " > run.out 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (m_Dir / "run.out");
        std::vector<Event> list;
        std::ifstream in(m_Dir / "ev.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto value = engine::json::parse(line, "event");
            EXPECT_TRUE(value.has_value()) << line;
            if (value)
                list.push_back({value->value("event", ""), *value});
        }
        return list;
    }
    std::unique_ptr<RunFolder> m_Folder;
    fs::path m_Dir;
};

TEST_F(FirstSlice, NewPlayerPlaysThePrologueAndTheNextEpisode) {
    const fs::path events = m_Dir / "ev.jsonl";
    const fs::path shots = m_Dir / "shots";
    const std::string command =
        "cd " + m_Dir.string() + " && " + (kBin / "storygame").string() +
        " --headless --strict --bot --until episode-cleared:2 --data-dir data --events ev.jsonl"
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
        {"clear-rewards", "201", "1"},  // the prologue's choice also rewards one hint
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
    // The first options of both choices reward Doyun (character 2): 5 in the prologue, 10 in episode 101.
    EXPECT_EQ(story["FAVOR"]["2"]["QTY"], 15) << "the choices' rewards, granted once each";
    // The bot collects the starting mails on its first visit of the lobby: the welcome gift's two hints and
    // two more picked from the choice box.
    EXPECT_EQ((*record)["ITEM"]["201"]["QTY"], 3 + 1 + 2 + 2)
        << "the new account's three hints, the prologue's and the starting mails'";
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

// A priced option: the "cover" policy takes each choice group's first option the first time, which in the
// third episode costs gems. It is bought with the new account's gems before the clear, and the clear records
// it.
TEST_F(FirstSlice, APricedOptionIsBoughtWithTheStartingGemsAndTheClearRecordsIt) {
    std::vector<Event> list = Play("--bot-choices cover --until episode-cleared:3");
    // From the moment the third episode offers its choice: the purchase, the option taken, then the clear.
    const Event* taken = nullptr;
    int offered = -1, buy = -1, clear = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const Event& e = list[i];
        if (e.m_Kind == "choice" && e.m_Value.value("episode", 0) == 102 && offered < 0)
            offered = i;
        if (offered < 0)
            continue;
        if (e.m_Kind == "choice-taken" && e.m_Value.value("episode", 0) == 102)
            taken = &e;
        if (e.m_Kind == "request-answered" && e.m_Value.value("function", "") == "story") {
            if (e.m_Value.value("api_type", 0) == 3 && buy < 0)
                buy = i;
            if (e.m_Value.value("api_type", 0) == 11 && clear < 0)
                clear = i;
        }
    }
    ASSERT_NE(taken, nullptr) << "no choice taken in the third episode";
    const int option = taken->m_Value.value("option", 0);
    EXPECT_EQ(option, 10211);
    EXPECT_GE(buy, 0) << "the priced option was never bought";
    EXPECT_LT(buy, clear) << "bought before the clear";

    auto record = ServerRecord(m_Dir / "data" / "server.sqlite");
    ASSERT_TRUE(record.has_value());
    const auto& cleared = (*record)["STORY"]["CLEAR"];
    ASSERT_TRUE(cleared.contains("102"));
    EXPECT_TRUE(cleared["102"]["SELECT"].contains(std::to_string(option))) << "the clear carries the option";
    EXPECT_EQ((*record)["ITEM"]["200"]["QTY"], 300 + 20 + 50 - 5)
        << "the new account's 300 gems, the first attendance's 20 and the welcome gift's 50, less the price";
}

}  // namespace
