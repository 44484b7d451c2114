/*
 * Checks three independent helpers: looking up a section in settings text, running tasks after a
 * number of frames, and replacing a file with one that only its owner can read.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "sdk/common/files.h"
#include "sdk/common/frame_delays.h"
#include "sdk/common/service_settings.h"

namespace {

TEST(ServiceSettingsTest, SectionsAreObjectsOrEmpty) {
    const auto settings = sdk::ServiceSettings::fromText(R"({"ads":{"rewarded":"cancel"},"push":3})");
    EXPECT_EQ(settings.section("ads"), R"({"rewarded":"cancel"})");
    EXPECT_EQ(settings.section("push"), "{}");
    EXPECT_EQ(settings.section("none"), "{}");
    // Empty text, cut-off JSON and roots that are not objects all lead to "{}", so a caller gets a
    // parsable object in each case.
    for (const char* bad : {"", "{", "[1]", "\"text\""}) {
        EXPECT_EQ(sdk::ServiceSettings::fromText(bad).section("ads"), "{}") << bad;
    }
    EXPECT_EQ(sdk::ServiceSettings::load("/nonexistent/settings.json").section("ads"), "{}");
}

TEST(FrameDelaysTest, TasksRunAfterTheirFramesInOrderAndNotInsideAfter) {
    sdk::FrameDelays delays;
    std::vector<std::string> ran;
    delays.after(1, [&] { ran.push_back("one"); });
    delays.after(0, [&] {
        ran.push_back("zero");
        delays.after(0, [&] { ran.push_back("added"); });  // waits for the next update
    });
    // A negative delay counts as 0. The first update runs "zero" and "negative" in the order they
    // were added; the second runs "one" before "added", which was registered later.
    delays.after(-3, [&] { ran.push_back("negative"); });
    EXPECT_TRUE(ran.empty());
    delays.update();
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "negative"}));
    delays.update();
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "negative", "one", "added"}));
    EXPECT_TRUE(delays.empty());
}

TEST(PrivateFileTest, ReplacesAWiderFileWithAnOwnerOnlyOne) {
    const auto dir = std::filesystem::temp_directory_path() / ("sdk_common_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto file = dir / "sub" / "secret.json";
    std::filesystem::create_directories(file.parent_path());
    // The file starts out readable by everyone (0644 below), so the 0600 found later must come
    // from the write itself.
    std::ofstream(file) << "old";
    ::chmod(file.c_str(), 0644);
    ASSERT_TRUE(sdk::writePrivateFileAtomically(file, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    std::ifstream in(file);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    // No file with the .tmp suffix may be left beside the target.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    std::filesystem::remove_all(dir);
}

}  // namespace
