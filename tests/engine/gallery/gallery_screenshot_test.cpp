/*
 * Renders the widget gallery offscreen and compares the frame first with a stored PNG, within a
 * tolerance, and then with a second render of itself. The directories come from environment
 * variables and fall back to the working directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/gallery/gallery_run.h"
#include "engine/gfx/screenshot_compare.h"

using namespace engine;

namespace {

std::string env(const char* name, const char* fallback) {
    // The fallback covers only an unset variable; one that is set but empty is returned as an
    // empty string.
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

}  // namespace

TEST(GalleryScreenshot, MatchesItsReference) {
    auto frame = gallery::renderGalleryOffscreen();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), gallery::kGALLERY_WIDTH);
    EXPECT_EQ(frame->height(), gallery::kGALLERY_HEIGHT);
    EXPECT_TRUE(gallery::looksLikeGallery(*frame));

    std::string reference = env("STORY_SOURCE_DIR", ".") + "/tests/engine/gallery/reference/gallery.png";
    std::string out = env("STORY_BINARY_DIR", ".") + "/screenshots";
    // Small font-rasteriser differences between machines stay inside the tolerance; a moved or missing
    // widget does not (a 64 x 64 icon alone is 4,096 pixels).
    gfx::CompareOptions options;
    options.m_Tolerance = 24;
    options.m_MaxDifferentPixels = 1500;
    auto result = gfx::compareWithReference(*frame, reference, out, options);
    EXPECT_TRUE(result.m_Match) << result.m_Message;
}

TEST(GalleryScreenshot, IsTheSameEveryRun) {
    auto a = gallery::renderGalleryOffscreen(30);
    auto b = gallery::renderGalleryOffscreen(30);
    ASSERT_TRUE(a && b);
    // The zeros leave no allowance, unlike the reference comparison: both renders run on the same
    // machine.
    auto result = gfx::compareImages(*a, *b, {0, 0});
    EXPECT_TRUE(result.m_Match) << result.m_Message;
}
