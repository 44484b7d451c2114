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
