/*
 * Checks ParseOptions on argument lists: the values it stores, the defaults that hold when a flag
 * is absent, and the combinations it refuses. A refusal is an empty result plus a message in the
 * error string. The tests look for a telling fragment of that message, so its other wording may
 * change freely.
 */
#include <gtest/gtest.h>

#include "app/options.h"

TEST(StorygameOptions, StrictAndTourAreReadAndATourNeedsTheBot) {
    std::string error;
    auto options = ParseOptions({"--bot", "--tour", "--strict", "--until", "tour-done"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->m_Strict);
    EXPECT_TRUE(options->m_Tour);
    EXPECT_EQ(options->m_Until->m_Kind, "tour-done");

    EXPECT_FALSE(ParseOptions({"--tour"}, error));
    EXPECT_NE(error.find("--bot"), std::string::npos) << error;
    auto plain = ParseOptions({}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->m_Strict);
}

TEST(StorygameOptions, TheWarpTakesAPositiveEpisodeAndRow) {
    std::string error;
    auto warp = ParseOptions({"--episode", "3", "--row", "12", "--headless"}, error);
    ASSERT_TRUE(warp) << error;
    EXPECT_EQ(warp->m_WarpEpisode, 3);
    EXPECT_EQ(warp->m_WarpRow, 12);
    // The row is optional: episode 7 alone means its row 1.
    auto firstRow = ParseOptions({"--episode", "7"}, error);
    ASSERT_TRUE(firstRow) << error;
    EXPECT_EQ(firstRow->m_WarpRow, 1);
    // Zero can stand for no warp because the parser refuses it as an episode number.
    EXPECT_EQ(ParseOptions({}, error)->m_WarpEpisode, 0) << "no warp without --episode";

    struct Refused {
        std::vector<std::string> m_Args;
        std::string m_Says;
    };
    // Each entry pairs arguments with the reason expected in the message: zero, a non-number, a
    // negative number, a missing value, a row without its episode, and a warp combined with the
    // tour.
    for (const Refused& c :
         std::vector<Refused>{{{"--episode", "0"}, "--episode must be a positive"},
                              {{"--episode", "x"}, "--episode must be a positive"},
                              {{"--episode", "2", "--row", "-1"}, "--row must be a positive"},
                              {{"--episode"}, "--episode needs a value"},
                              {{"--row", "4"}, "--row needs --episode"},
                              {{"--bot", "--tour", "--episode", "2"}, "cannot run the tour"}}) {
        // Emptied so that the message of the previous entry cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(ParseOptions(c.m_Args, error)) << c.m_Says;
        EXPECT_NE(error.find(c.m_Says), std::string::npos) << error;
    }
}

TEST(StorygameOptions, TheWindowRendererIsGlUnlessSoftwareIsAskedFor) {
    std::string error;
    EXPECT_FALSE(ParseOptions({}, error)->m_SoftwareWindow);
    EXPECT_FALSE(ParseOptions({"--renderer", "gl"}, error)->m_SoftwareWindow);
    EXPECT_TRUE(ParseOptions({"--renderer", "software"}, error)->m_SoftwareWindow);
    EXPECT_FALSE(ParseOptions({"--renderer", "vulkan"}, error));
    EXPECT_NE(error.find("gl or software"), std::string::npos) << error;
}
