/*
 * Checks image comparison at two levels: compareImages on textures in memory, and
 * compareWithReference, which reads a reference PNG and leaves evidence files in an output folder.
 * The in-memory tests pin down tolerance, pixel count, difference picture and size mismatch. The
 * file tests share a per-process scratch folder and run their comparisons in a fixed order,
 * because each step checks files that an earlier step did or did not leave behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/gfx/screenshot_compare.h"

using namespace engine::gfx;
namespace fs = std::filesystem;

namespace {

// Named after the process id, so test processes running side by side do not share files. Tests
// within one process do reuse the path, so the destructor has to empty it: a leftover reference
// would spoil the missing-reference test.
struct Scratch {
    fs::path m_Dir = fs::temp_directory_path() / ("gfx_compare_test_" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(m_Dir); }
    ~Scratch() { fs::remove_all(m_Dir); }
};

TexturePtr filled(int w, int h, Color32 c) {
    auto t = Texture::create(w, h);
    t->fill(c);
    return t;
}

}  // namespace

TEST(ScreenshotCompare, ToleranceDecidesPerChannel) {
    auto reference = filled(4, 4, {100, 100, 100, 255});
    struct Case {
        Color32 changed;
        int tolerance;
        std::size_t allowed;
        bool match;
    };
    const Case cases[] = {
        {{108, 100, 100, 255}, 8, 0, true},   // at the tolerance
        {{109, 100, 100, 255}, 8, 0, false},  // one above
        {{100, 100, 100, 246}, 8, 0, false},  // alpha counts too
        {{109, 100, 100, 255}, 8, 1, true},   // one differing pixel allowed
        {{200, 0, 0, 255}, 0, 0, false},
    };
    for (const auto& c : cases) {
        auto actual = filled(4, 4, {100, 100, 100, 255});
        actual->setPixel(2, 1, c.changed);
        auto result = compareImages(*actual, *reference, {c.tolerance, c.allowed});
        EXPECT_EQ(result.m_Match, c.match) << result.m_Message;
        // The count covers pixels beyond the tolerance, whether or not they are forgiven. The
        // fourth case matches because one such pixel is allowed, yet still expects 1; only a match
        // with nothing allowed expects 0.
        EXPECT_EQ(result.m_DifferentPixels, c.match && c.allowed == 0 ? 0u : 1u) << result.m_Message;
    }
}

TEST(ScreenshotCompare, DifferenceImageMarksDifferingPixelsRed) {
    auto reference = filled(3, 3, {200, 200, 200, 255});
    auto actual = filled(3, 3, {200, 200, 200, 255});
    actual->setPixel(1, 2, {0, 0, 0, 255});
    auto result = compareImages(*actual, *reference);
    ASSERT_FALSE(result.m_Match);
    ASSERT_TRUE(result.m_Difference);
    EXPECT_EQ(result.m_Difference->pixel(1, 2), (Color32{255, 0, 0, 255}));
    EXPECT_NE(result.m_Difference->pixel(0, 0).r, 255);
    // The largest difference is per channel, not summed: 200 against 0 gives 200, although three
    // channels differ.
    EXPECT_EQ(result.m_LargestDifference, 200);
}

TEST(ScreenshotCompare, SizeMismatchFails) {
    auto result = compareImages(*filled(3, 3, {}), *filled(3, 4, {}));
    EXPECT_FALSE(result.m_Match);
    EXPECT_TRUE(result.m_SizeMismatch);
    EXPECT_FALSE(result.m_Difference);
}

TEST(ScreenshotCompare, FailureWritesActualAndDifferenceBesideEachOther) {
    Scratch scratch;
    auto referencePath = (scratch.m_Dir / "refs" / "panel.png").string();
    fs::create_directories(scratch.m_Dir / "refs");
    ASSERT_TRUE(filled(4, 4, {0, 0, 0, 255})->savePng(referencePath));
    auto out = (scratch.m_Dir / "out").string();

    engine::LogCapture log;
    // No tolerance is passed, so the defaults have to accept a colour shift of 3 in all sixteen
    // pixels.
    auto same = compareWithReference(*filled(4, 4, {3, 3, 3, 255}), referencePath, out);
    EXPECT_TRUE(same.m_Match) << same.m_Message;
    // Has to be checked before the failing comparison below, which writes this same path. The out
    // folder is not made by the test either, so the comparison must create it.
    EXPECT_FALSE(fs::exists(out + "/panel.diff.png"));

    auto different = compareWithReference(*filled(4, 4, {255, 255, 255, 255}), referencePath, out);
    EXPECT_FALSE(different.m_Match);
    EXPECT_TRUE(fs::exists(out + "/panel.diff.png"));
    EXPECT_TRUE(fs::exists(out + "/panel.actual.png"));
    EXPECT_NE(different.m_Message.find("panel.diff.png"), std::string::npos);
    auto diff = Texture::load(out + "/panel.diff.png");
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->pixel(0, 0), (Color32{255, 0, 0, 255}));
}

TEST(ScreenshotCompare, MissingReferenceFailsUnlessUpdating) {
    Scratch scratch;
    // The refs folder is deliberately not created here: update mode has to make it before it can
    // save the reference.
    auto referencePath = (scratch.m_Dir / "refs" / "new.png").string();
    auto out = (scratch.m_Dir / "out").string();
    engine::LogCapture log;
    auto missing = compareWithReference(*filled(2, 2, {1, 2, 3, 255}), referencePath, out);
    EXPECT_FALSE(missing.m_Match);
    EXPECT_NE(missing.m_Message.find("no reference"), std::string::npos);
    EXPECT_TRUE(fs::exists(out + "/new.actual.png"));

    ::setenv("STORY_UPDATE_SCREENSHOTS", "1", 1);
    // The same call failed a moment ago without the variable, so the setting must be looked up per
    // call and not remembered from the first one.
    auto written = compareWithReference(*filled(2, 2, {1, 2, 3, 255}), referencePath, out);
    ::unsetenv("STORY_UPDATE_SCREENSHOTS");
    EXPECT_TRUE(written.m_Match);
    EXPECT_TRUE(fs::exists(referencePath));
    // The variable is unset again by now, so this is an ordinary comparison that reads back the
    // reference just written.
    EXPECT_TRUE(compareWithReference(*filled(2, 2, {1, 2, 3, 255}), referencePath, out).m_Match);
}
