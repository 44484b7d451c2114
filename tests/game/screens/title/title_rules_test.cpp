#include "game/screens/title/title_rules.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kMB = 1048576;

TEST(DownloadProgress, LabelAndFillFollowTheFinishedBundlesAndTheCurrentOne) {
    struct Case {
        std::vector<std::int64_t> m_Sizes;
        int m_Index;
        float m_Progress;
        const char* m_Label;
        float m_Fill;
    };
    const Case cases[] = {
        // 1, 2 and 3 MB: the first done and the second half done.
        {{kMB, 2 * kMB, 3 * kMB}, 1, 0.5f, "Downloading 33% (2.00MB/6.00MB)", 2.0f / 6},
        {{kMB, 2 * kMB, 3 * kMB}, 0, 0.0f, "Downloading 0% (0.00MB/6.00MB)", 0},
        {{kMB, 2 * kMB, 3 * kMB}, 3, 0.0f, "Downloading 100% (6.00MB/6.00MB)", 1},
        // A bundle the list does not size counts nothing.
        {{0, kMB}, 1, 0.5f, "Downloading 50% (0.50MB/1.00MB)", 0.5f},
        // Nothing to download at all: no division by zero.
        {{0}, 0, 0.7f, "Downloading 0% (0.00MB/0.00MB)", 0},
        // An index past the list (the load phase's late callbacks) adds nothing for the current bundle.
        {{kMB}, 5, 0.9f, "Downloading 100% (1.00MB/1.00MB)", 1},
    };
    for (const Case& c : cases) {
        auto shown = title_rules::DownloadProgress(c.m_Sizes, c.m_Index, c.m_Progress);
        EXPECT_EQ(shown.m_Label, c.m_Label);
        EXPECT_NEAR(shown.m_Fill, c.m_Fill, 1e-4);
    }
}

TEST(DownloadProgress, TheLabelTakesThePlayersLanguageForm) {
    auto shown =
        title_rules::DownloadProgress({kMB, 3 * kMB}, 1, 0.5f, "다운로드 중 {0}% ({1:0.00MB}/{2:0.00MB})");
    EXPECT_EQ(shown.m_Label, "다운로드 중 62% (2.50MB/4.00MB)");
}

TEST(DownloadQuestion, SizeIsRoundedUpToWholeMegabytes) {
    EXPECT_EQ(title_rules::DownloadQuestionMegabytes(0.2), 1);
    EXPECT_EQ(title_rules::DownloadQuestionMegabytes(3.0), 3);
    EXPECT_EQ(title_rules::DownloadQuestionMegabytes(13.81), 14);
    EXPECT_EQ(title_rules::DownloadQuestionMegabytes(0.0), 0);
}

TEST(RestoreCode, TrimmedAsciiLettersAndDigitsOnly) {
    struct Case {
        const char* m_Input;
        const char* m_Valid;  // "" = rejected
    };
    const Case cases[] = {
        {"  AbC123xyz \t", "AbC123xyz"},
        {"abc-123", ""},
        {"", ""},
        {"   ", ""},
        {"ab c", ""},
        {"\xea\xb0\x80"
         "abc",
         ""},  // a Korean letter is not ASCII
        {"ZZ9", "ZZ9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(title_rules::ValidRestoreCode(c.m_Input), c.m_Valid) << c.m_Input;
}

TEST(VersionRules, GateAndReviewMode) {
    EXPECT_FALSE(title_rules::IsOutdated(8));
    EXPECT_FALSE(title_rules::IsOutdated(0));
    EXPECT_TRUE(title_rules::IsOutdated(9));
    EXPECT_TRUE(title_rules::IsReviewVersion(8));
    EXPECT_FALSE(title_rules::IsReviewVersion(7));
    EXPECT_FALSE(title_rules::IsReviewVersion(9));
}

}  // namespace
