/*
 * Checks loading of the video decoder module, first from bad paths and then through the engine's
 * own lookup.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/video/video_codec.h"

namespace {

// A program whose decoder module is missing or broken goes on without videos: nothing is returned, no crash.
TEST(VideoCodecTest, AMissingOrBrokenModuleLoadsNothing) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("story-video-codec-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto notAModule = folder / "libstory_video_codec.so";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loading starts.
    std::ofstream(notAModule) << "not a shared library";
    for (const auto& path : {(folder / "missing.so").string(), notAModule.string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(engine::loadVideoCodecModule(path), nullptr);
    }
    std::filesystem::remove_all(folder);
}

TEST(VideoCodecTest, TheBuiltModuleIsFoundAndComplete) {
    const engine::VideoCodecApi* codec = engine::videoCodec();
    // Stops here on null, since the next line reads through the pointer.
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(codec->m_Version, engine::VideoCodecApi::kVERSION);
}

}  // namespace
