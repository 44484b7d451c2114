/*
 * Checks how text becomes a typed parameter and how events and consent changes become lines of
 * JSON in a file. The fixture gives each test an empty directory and a fixed clock. A test drives
 * the service and then reads the file back while the service object is still alive, so a record
 * has to be readable as soon as the logging call returns. Refused names and a disabled service are
 * checked by the file not existing at all.
 */
#include "sdk/analytics/file_analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/json/json.h"

namespace {

using sdk::AnalyticsParameter;
using sdk::ConsentStatus;
using sdk::FileAnalytics;

// Parses line by line. A line that is not JSON records a failure and is left out, so callers
// assert the size before they index. A missing file gives an empty vector, because the first
// getline fails.
std::vector<engine::json::Value> readLines(const std::filesystem::path& file) {
    std::vector<engine::json::Value> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto value = engine::json::parse(line);
        EXPECT_TRUE(value.has_value()) << line;
        if (value) {
            lines.push_back(*value);
        }
    }
    return lines;
}

TEST(AnalyticsParameterTest, TextBecomesIntegerDoubleOrText) {
    struct Case {
        const char* m_Text;
        int m_Index;  // 0 integer, 1 double, 2 text
    };
    // The whole text has to be a number: "12abc" and " 1" stay text. 9223372036854775807 is the
    // largest 64-bit integer, while 99999999999999999999 no longer fits and becomes a double.
    // "nan" and "inf" stay text although C number parsing accepts them.
    const Case cases[] = {{"42", 0},  {"-7", 0},    {"9223372036854775807", 0},
                          {"4.5", 1}, {"1e3", 1},   {"abc", 2},
                          {"", 2},    {"12abc", 2}, {"nan", 2},
                          {"inf", 2}, {" 1", 2},    {"99999999999999999999", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Text);
        EXPECT_EQ(static_cast<int>(AnalyticsParameter::fromText("p", c.m_Text).m_Value.index()), c.m_Index);
    }
    EXPECT_EQ(std::get<std::int64_t>(AnalyticsParameter::fromText("p", "42").m_Value), 42);
    EXPECT_DOUBLE_EQ(std::get<double>(AnalyticsParameter::fromText("p", "4.5").m_Value), 4.5);
}

class FileAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's directory.
        m_Dir = std::filesystem::temp_directory_path() / ("sdk_analytics_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    FileAnalytics::Settings settings() {
        FileAnalytics::Settings s;
        s.m_File = FileAnalytics::defaultFile(m_Dir);
        // A constant time lets the "time" field be compared as literal text, in milliseconds.
        s.m_Clock = [] {
            return std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000123));
        };
        return s;
    }
    std::filesystem::path m_Dir;
};

TEST_F(FileAnalyticsTest, EventsBecomeJsonLinesWithTypedParametersInOrder) {
    FileAnalytics analytics(settings());
    analytics.logEvent("EP01_PLAY", {});
    analytics.logEvent("SHOP_BUY",
                       {{"count", std::int64_t{3}}, {"price", 1.5}, {"item", std::string("gem")}});
    const auto lines = readLines(settings().m_File);
    ASSERT_EQ(lines.size(), 2u);
    // Comparing the dumped text checks the member order as well as the values. "granted" appears
    // without a setConsent call, so it is the starting state.
    EXPECT_EQ(engine::json::dump(lines[0]),
              R"({"time":1700000000123,"event":"EP01_PLAY","params":{},"adStorage":"granted"})");
    EXPECT_EQ(engine::json::dump(lines[1]["params"]), R"({"count":3,"price":1.5,"item":"gem"})");
}

TEST_F(FileAnalyticsTest, DeniedAnalyticsStorageWritesNoEvents) {
    FileAnalytics analytics(settings());
    analytics.setConsent(ConsentStatus::Denied, ConsentStatus::Denied);
    analytics.logEvent("HIDDEN", {});
    analytics.setConsent(ConsentStatus::Denied, ConsentStatus::Denied);  // unchanged: no line
    analytics.setConsent(ConsentStatus::Granted, ConsentStatus::Denied);
    analytics.logEvent("SEEN", {});
    const auto lines = readLines(settings().m_File);
    // Two consent changes and SEEN give three lines; HIDDEN and the repeated consent give none.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(engine::json::dump(lines[0]["consent"]),
              R"({"analyticsStorage":"denied","adStorage":"denied"})");
    EXPECT_EQ(lines[1]["consent"]["analyticsStorage"], "granted");
    EXPECT_EQ(lines[2]["event"], "SEEN");
    EXPECT_EQ(lines[2]["adStorage"], "denied");
}

TEST_F(FileAnalyticsTest, BadNamesAndSwitchedOffServiceWriteNothing) {
    FileAnalytics analytics(settings());
    analytics.logEvent("", {});
    // Written unescaped, the newline in this name would start a second record.
    analytics.logEvent("bad name\n{\"event\":\"forged\"}", {});
    analytics.logEvent(std::string(41, 'a'), {});
    // Neither building the service nor a refused event may create the file.
    EXPECT_FALSE(std::filesystem::exists(settings().m_File));

    auto off = settings();
    FileAnalytics::applySettings(off, R"({"enabled":false})");
    FileAnalytics disabled(off);
    disabled.logEvent("FINE", {});
    EXPECT_FALSE(std::filesystem::exists(settings().m_File));
}

TEST_F(FileAnalyticsTest, TextParametersAreEscapedOnOneLine) {
    FileAnalytics analytics(settings());
    analytics.logEvent("NOTE", {{"text", std::string("line1\nline2 \"quoted\" 한글")}});
    const auto lines = readLines(settings().m_File);
    // A raw newline in the text would have split the record into two lines.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"]["text"], "line1\nline2 \"quoted\" 한글");
}

}  // namespace
