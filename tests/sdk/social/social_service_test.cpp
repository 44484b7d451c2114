/*
 * Checks that app events are refused before initialization and afterwards appended to a file as
 * one JSON object per line, and that authentication hands back the configured token before the
 * call returns.
 */
#include "sdk/social/social_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/json/json.h"

namespace {

TEST(SocialServiceTest, EventsBeforeInitializeAreDroppedLaterOnesWrittenInOrder) {
    const auto dir = std::filesystem::temp_directory_path() / ("sdk_social_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    sdk::SocialService social({sdk::SocialService::defaultFile(dir), ""});
    // Refused and not kept for later: only two events are logged below, and this isn't one of
    // them.
    EXPECT_FALSE(social.logAppEvent({"EARLY", 0.0f, {}}));
    social.initialize();
    EXPECT_TRUE(social.logAppEvent({"EP01_PLAY", 0.0f, {}}));
    EXPECT_TRUE(social.logAppEvent({"SHOP", 2.5f, {{"item", "gem"}}}));
    // The space makes the name invalid, so the event reaches neither the list nor the file.
    EXPECT_FALSE(social.logAppEvent({"bad name", 0.0f, {}}));
    ASSERT_EQ(social.logged().size(), 2u);

    // The service is still alive here, so the lines must already be written out.
    std::ifstream in(sdk::SocialService::defaultFile(dir));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], R"({"event":"SHOP","valueToSum":2.5,"params":{"item":"gem"}})");
    std::filesystem::remove_all(dir);
}

TEST(SocialServiceTest, AuthenticateAnswersTheConfiguredTokenAtOnce) {
    for (const char* settingsText : {"{}", R"({"accessToken":"tok"})"}) {
        SCOPED_TRACE(settingsText);
        sdk::SocialService::Settings settings;
        sdk::SocialService::applySettings(settings, settingsText);
        sdk::SocialService social(settings);
        std::optional<std::string> token;
        social.authenticate([&](std::string t) { token = t; });
        ASSERT_TRUE(token.has_value());
        // Without a configured token the callback still runs, with an empty string.
        EXPECT_EQ(*token, std::string(settingsText) == "{}" ? "" : "tok");
        // No initialize() was called; authenticating does it as well.
        EXPECT_TRUE(social.isInitialized());
    }
}

}  // namespace
