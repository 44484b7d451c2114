// The notices and the mailbox in the whole game: storygame headless with its bot against the embedded server
// and the demo content. The bot opens the mailbox once from the lobby and walks every mail path; a second
// start finds the notice pictures in the data folder.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/run_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = fs::path(STORY_TEST_BINARY_DIR) / "bin";
const fs::path kContent = fs::path(STORY_TEST_SOURCE_DIR) / "build" / "content";

class MailFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kContent / "package")) << "the demo_content fixture builds " << kContent;
        m_Folder = std::make_unique<RunFolder>("mail-flow");
        m_Dir = m_Folder->Path();
    }
    void TearDown() override { m_Folder->Finish(HasFailure()); }
    // Runs the game until the episode list shows (after the bot's visit of the mailbox); the run's events.
    std::vector<engine::json::Value> Run(const std::string& name) {
        const fs::path events = m_Dir / (name + ".jsonl");
        const std::string command = "STORYGAME_CONTENT_DIR=" + kContent.string() + " " +
                                    (kBin / "storygame").string() + " --headless --bot --language English" +
                                    " --until episode-list --data-dir " + (m_Dir / "data").string() +
                                    " --events " + events.string() + " > " +
                                    (m_Dir / (name + ".out")).string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<engine::json::Value> list;
        std::ifstream in(events);
        std::string line;
        while (std::getline(in, line))
            if (auto value = engine::json::parse(line, "event"))
                list.push_back(std::move(*value));
        return list;
    }
    static std::vector<engine::json::Value> Of(const std::vector<engine::json::Value>& events,
                                               const char* kind) {
        std::vector<engine::json::Value> out;
        for (const auto& e : events)
            if (e.value("event", std::string()) == kind)
                out.push_back(e);
        return out;
    }
    std::unique_ptr<RunFolder> m_Folder;
    fs::path m_Dir;
};

TEST_F(MailFlow, EveryMailPathOnceEachGrantAnnouncedOnceAndNoticesCached) {
    const auto first = Run("first");
    EXPECT_EQ(Of(first, "notice-download").size(), 2u) << "two notices for this platform and time";
    ASSERT_EQ(Of(first, "notices-shown").size(), 1u);
    EXPECT_EQ(Of(first, "notices-shown")[0]["count"], 2);
    EXPECT_TRUE(fs::exists(m_Dir / "data" / "notices" / "welcome_en"));
    EXPECT_TRUE(fs::exists(m_Dir / "data" / "notices" / "welcome_en_IMAGE"));

    // One mail, the choice box, then collect all (the welcome gift): three collect answers.
    EXPECT_EQ(Of(first, "mail-obtained").size(), 3u);
    std::map<std::pair<int, int>, int> shown;
    for (const auto& e : Of(first, "item-shown"))
        ++shown[{e.value("item", 0), e.value("qty", 0)}];
    const std::map<std::pair<int, int>, int> expected = {
        {{201, 1}, 2},  // the prologue's choice reward when chosen, then in the clear's rewards
        {{211, 3}, 1},  // the letter that won't wait
        {{401, 1}, 1},  // two picks from the choice box
        {{201, 2}, 2},  // ... and the welcome gift's hints
        {{200, 50}, 1},
    };
    EXPECT_EQ(shown, expected);
    const auto boxes = Of(first, "mailbox");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front()["mails"], 4) << "the starting mails";
    EXPECT_EQ(boxes.back()["mails"], 0) << "delete all removed every finished mail";

    const auto second = Run("second");
    EXPECT_TRUE(Of(second, "notice-download").empty()) << "the pictures come from the data folder";
    EXPECT_EQ(Of(second, "notice-cached").size(), 2u);
    EXPECT_TRUE(Of(second, "mail-obtained").empty()) << "nothing left to collect";
}

}  // namespace
