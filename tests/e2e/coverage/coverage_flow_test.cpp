// The coverage run on the demo pack: storygame plays rounds headless on one account until nothing new is
// reached, and the report must show every row, option and ending of the pack reached.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/run_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = fs::path(STORY_TEST_BINARY_DIR) / "bin";
const fs::path kContent = fs::path(STORY_TEST_SOURCE_DIR) / "build" / "content";

std::string Read(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(CoverageFlow, TheDemoPackIsReachedAtEveryRowOptionAndEnding) {
    ASSERT_TRUE(fs::exists(kContent / "package")) << "the demo_content fixture builds it";
    RunFolder folder("coverage-flow");
    const fs::path report = folder.Path() / "coverage.txt";
    const std::string command =
        "STORYGAME_CONTENT_DIR=" + kContent.string() + " " + (kBin / "storygame").string() +
        " --headless --bot --bot-choices cover --strict --coverage " + report.string() + " --data-dir " +
        (folder.Path() / "data").string() + " --events " + (folder.Path() / "events.jsonl").string() + " > " +
        (folder.Path() / "storygame.log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string text = Read(report);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << Read(folder.Path() / "storygame.log") << "\n"
        << text;
    EXPECT_NE(text.find("coverage: complete"), std::string::npos) << text;
    EXPECT_NE(text.find(" rounds in "), std::string::npos) << "the report names its rounds and time";
    folder.Finish(HasFailure());
}

}  // namespace
