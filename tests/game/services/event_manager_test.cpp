// The play events as the two outside services receive them: names and typed parameters for every event the
// game sends, the social pacing, consent, and refused names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/services/backend_manager.h"
#include "game/services/event_manager.h"
#include "game/services/play_events.h"
#include "game/services/social_manager.h"
#include "game/tables/table_manager.h"
#include "sdk/analytics/file_analytics.h"
#include "sdk/social/social_service.h"
#include "tests/game/tables/package_fixture.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Reads a file of one JSON value per line. A file that does not exist gives an empty list, so a
// test can ask before anything was logged.
std::vector<Json> ReadLines(const fs::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(Json::parse(line));
    return lines;
}

// A run's analytics and social services writing into a temporary data folder, and a shop table with one
// entry that names its event and one that does not.
struct EventFixture : PackageFixture {
    fs::path analyticsFile;
    fs::path socialFile;
    // The fixture owns both services and PlayEvents receives plain pointers to them, so they have
    // to stay alive until PlayEvents::Disconnect().
    std::unique_ptr<sdk::FileAnalytics> analytics;
    std::unique_ptr<sdk::SocialService> social;

    void SetUp() override {
        PackageFixture::SetUp();
        // The bundle has to exist before LoadDefaultBundles() reads the tables from it.
        MakeScriptsBundle(
            {{"Scripts/SHOP.json",
              R"([{"INDEX": 901, "LOG_NAME": "SHOP_HINT_PACK", "ACTIVE": true}, {"INDEX": 905, "LOG_NAME": ""}])"}});
        TableManager::Instance()->LoadDefaultBundles();
        analyticsFile = sdk::FileAnalytics::defaultFile(root / "data");
        socialFile = sdk::SocialService::defaultFile(root / "data");
    }
    void TearDown() override {
        // Disconnects first, so that the play events no longer point to the services when these
        // are destroyed further down.
        PlayEvents::Disconnect();
        if (SocialManager::HasInstance())
            SocialManager::Instance()->DisposeObject();
        social.reset();
        analytics.reset();
        PackageFixture::TearDown();
    }
    // Without an argument there is no stored consent answer, which is different from a stored
    // refusal (false).
    void Connect(std::optional<bool> consentAnswer = std::nullopt) {
        sdk::FileAnalytics::Settings settings;
        settings.m_File = analyticsFile;
        analytics = std::make_unique<sdk::FileAnalytics>(settings);
        social = std::make_unique<sdk::SocialService>(sdk::SocialService::Settings{socialFile, ""});
        PlayEvents::Connect(analytics.get(), social.get(), nullptr, consentAnswer);
    }
    // Reads the whole file again on each call and keeps the lines that hold an event; the
    // analytics file also receives lines of other kinds, such as the consent state.
    std::vector<Json> Events() {
        std::vector<Json> events;
        for (Json& line : ReadLines(analyticsFile))
            if (line.contains("event"))
                events.push_back(std::move(line));
        return events;
    }
};

TEST_F(EventFixture, EveryEventOfTheGameReachesTheAnalyticsWithItsNameAndParameters) {
    Connect();
    EventManager* events = EventManager::Instance();
    using NAME = EventManager::kEVENT_NAME;
    // One action of the game and the events it must cause, in order. An empty list is a check too:
    // the action must write nothing.
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<std::pair<std::string, Json>> expected;  // event name, parameters; empty = no event
    } cases[] = {
        {"story entered", [&] { events->EpisodePlayEvent("EP_01_01"); }, {{"EP_01_01_PLAY", Json::object()}}},
        {"story finished",
         [&] { events->EpisodeClearEvent("EP_01_01"); },
         {{"EP_01_01_CLEAR", Json::object()}}},
        {"free choice", [&] { events->EpisodeSelect("EP_01_02"); }, {{"EP_01_02_SELECT", Json::object()}}},
        {"paid choice",
         [&] {
             // A paid choice sends two events, one named after the episode and a general one, and
             // both have to arrive in this order.
             events->EpisodeSelectGem("EP_01_02");
             events->EpisodePaySelect();
         },
         {{"EP_01_02_SELECT_GEM", Json::object()}, {"EpisodePaySelect", Json::object()}}},
        {"mission started",
         [&] { events->AppEvent(NAME::MISSION_PLAY); },
         {{"MISSION_PLAY", Json::object()}}},
        {"mission shortened with gems",
         [&] { events->AppEvent(NAME::MISSION_TIME_GEM); },
         {{"MISSION_TIME_GEM", Json::object()}}},
        {"mission shortened with an ad",
         [&] { events->AppEvent(NAME::MISSION_TIME_AD); },
         {{"MISSION_TIME_AD", Json::object()}}},
        {"mission reward",
         [&] { events->AppEvent(NAME::MISSION_REWARD_GEM); },
         {{"MISSION_REWARD_GEM", Json::object()}}},
        {"typed parameters, a later key replacing an earlier one",
         [&] {
             EventParams params{{"count", "42"}, {"rate", "4.5"}, {"place", "abc"}};
             // The parameters go in as text and come out typed: "43" as a whole number, "4.5" as a
             // fraction and "abc" as text. The second count replaces the first and does not add
             // another entry.
             params.insertOrAssign("count", "43");
             events->AppEvent(NAME::MISSION_PLAY, params);
         },
         {{"MISSION_PLAY", Json{{"count", 43}, {"rate", 4.5}, {"place", "abc"}}}}},
        {"shop entry with a log name",
         [&] { events->ShopPurchase(901); },
         {{"SHOP_HINT_PACK", Json::object()}}},
        {"shop entry without one", [&] { events->ShopPurchase(905); }, {}},
        {"unknown shop entry", [&] { events->ShopPurchase(4242); }, {}},
        {"offerwall reward",
         [&] { events->OfferwallEvent(EventManager::kOFFERWALL_NAME::OFFERWALL_SDK); },
         {{"OFFERWALL_SDK", Json::object()}}},
    };
    // Number of events written by the earlier cases, which is also the index of the first event of
    // the current one. After the three single-event cases it is 3, so the paid choice must bring
    // the total to 5 and is compared with entries 3 and 4.
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        const std::vector<Json> written = Events();
        // An exact count also catches an event too many, and being fatal it keeps the loop below
        // from reading past the end.
        ASSERT_EQ(written.size(), seen + c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(written[seen + i]["event"], c.expected[i].first);
            EXPECT_EQ(written[seen + i]["params"], c.expected[i].second) << written[seen + i].dump();
        }
        seen = written.size();
    }
}

TEST_F(EventFixture, SocialEventsArePacedWhileAnalyticsGetThemAtOnce) {
    Connect();
    // All three are sent within one frame, so any gap between their arrivals comes from the
    // pacing.
    for (const char* name : {"EP_A_PLAY", "EP_B_PLAY", "EP_C_PLAY"})
        EventManager::Instance()->AppEvent(name);
    EXPECT_EQ(Events().size(), 3u) << "analytics at once";
    EXPECT_TRUE(social->logged().empty());
    // 60 frames a second: 1.2 s is 72 frames.
    std::vector<int> arrivals;
    // 240 frames are 4 seconds, enough for the third event due at frame 216; the limit ends the
    // loop if one never arrives.
    for (int frame = 1; frame <= 240 && arrivals.size() < 3; ++frame) {
        const size_t before = social->logged().size();
        game->step();
        // Notes the frame in which the log grew. Two events leaving in the same frame would give
        // one entry, and the count of three would not be reached.
        if (social->logged().size() > before)
            arrivals.push_back(frame);
    }
    ASSERT_EQ(arrivals.size(), 3u);
    // Expected at frames 72, 144 and 216; the first event waits a full interval too. Two frames of
    // tolerance absorb the rounding of summed frame times.
    for (size_t i = 0; i < arrivals.size(); ++i)
        EXPECT_NEAR(arrivals[i], 72 * static_cast<int>(i + 1), 2) << i;
    EXPECT_EQ(social->logged()[0].m_Name, "EP_A_PLAY");
    EXPECT_EQ(social->logged()[2].m_Name, "EP_C_PLAY");

    // No frame is stepped before the check, so the event must be logged inside the call itself.
    EventManager::Instance()->AppEvent("NOW", {}, true);
    EXPECT_EQ(social->logged().back().m_Name, "NOW") << "an immediate event skips the queue";
}

TEST_F(EventFixture, BeforeTheSocialSdkStartsItsEventsAreDroppedNotQueued) {
    sdk::FileAnalytics::Settings settings;
    settings.m_File = analyticsFile;
    analytics = std::make_unique<sdk::FileAnalytics>(settings);
    // Built without settings and registered by hand instead of through Connect(), which leaves the
    // social service in the state before its start.
    social = std::make_unique<sdk::SocialService>();
    BackendManager::SetAnalyticsService(analytics.get());
    SocialManager::SetService(social.get());
    EventManager::Instance()->AppEvent("EP_A_PLAY");
    // Nothing may wait here, or the event would be sent once the service starts.
    EXPECT_EQ(SocialManager::Instance()->QueuedCount(), 0u);
    EXPECT_EQ(Events().size(), 1u) << "analytics still get it";
}

TEST_F(EventFixture, WithAnalyticsConsentDeniedNothingIsWritten) {
    // The answer known at the start and the one given later; an empty afterSignIn skips the later
    // call. The third case shows that a denial overrides an earlier grant.
    struct Case {
        const char* what;
        std::optional<bool> storedAnswer;
        std::optional<bool> afterSignIn;
    } cases[] = {{"the player declined the consent form", false, std::nullopt},
                 {"the privacy flow denies it after sign-in", std::nullopt, false},
                 {"granted, then denied", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without files, so one left by an earlier case cannot be taken for
        // output of this one.
        fs::remove_all(root / "data");
        Connect(c.storedAnswer);
        if (c.afterSignIn)
            BackendManager::Instance()->SetAnalyticsConsent(*c.afterSignIn);
        EventManager::Instance()->EpisodePlayEvent("EP_01_01");
        EventManager::Instance()->AppEvent(EventManager::kEVENT_NAME::MISSION_PLAY, {{"count", "1"}});
        // 300 frames are 5 seconds. Two paced events would need about 2.4, so anything still
        // queued would have been sent by now.
        game->step(300);
        EXPECT_TRUE(Events().empty());
        EXPECT_FALSE(fs::exists(socialFile)) << "the social log follows the consent too";
        PlayEvents::Disconnect();
    }
}

TEST_F(EventFixture, ANameOutsideTheAllowedCharactersIsRefusedWithAWarning) {
    Connect();
    // Drops the lines logged during the setup, so that the warnings counted below come from this
    // test.
    game->log().clear();
    // One name for each way to be refused: empty, with a space, with a hyphen, with letters
    // outside ASCII, and one character too long. The name of 40 letters sent afterwards is the
    // longest that passes.
    for (const std::string& name :
         std::vector<std::string>{"", "EP 01_PLAY", "EP-01_PLAY", "이야기_PLAY", std::string(41, 'A')})
        EventManager::Instance()->AppEvent(name);
    EventManager::Instance()->AppEvent(std::string(40, 'A'));
    // Gives the paced social queue time to send; without it the social log would still be empty.
    game->step(300);
    const std::vector<Json> written = Events();
    ASSERT_EQ(written.size(), 1u) << "only the 40-character name";
    EXPECT_EQ(social->logged().size(), 1u);
    // Five refused names must give five warnings, one each, and the accepted name none.
    int warnings = 0;
    for (const engine::LogLine& line : game->log().lines())
        if (line.m_Level == engine::LogLevel::Warning &&
            line.m_Text.find("event refused") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 5);
}

}  // namespace
