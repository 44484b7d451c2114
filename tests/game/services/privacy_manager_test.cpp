// The consent flow from the consent service's answer to what the ad, offerwall and analytics services are
// told, over the local settings the answers are kept in.
#include "game/services/privacy_manager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <optional>

#include "engine/json/json.h"
#include "engine/storage/files.h"
#include "engine/testing/headless_game.h"
#include "game/frame/preference_manager.h"
#include "game/user/data_manager.h"
#include "sdk/ads/simulated_ad_network.h"
#include "sdk/analytics/file_analytics.h"
#include "sdk/consent/consent_service.h"

namespace {

namespace fs = std::filesystem;

// Runs the consent flow against simulated services and keeps what each was told. The settings live
// in the DataManager singleton, so they survive a second Start() within a test, as they would a
// restart of the game.
class PrivacyTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Root = fs::temp_directory_path() /
                 ("privacy_" + std::to_string(::getpid()) + "_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
        PreferenceManager::Instance()->Open(m_Root / "prefs.json");
        // The singleton outlives each test; without this reset an answer or an account from an
        // earlier test would decide the next one.
        DataManager::Instance().GetSettingData() = SettingData{};
        DataManager::Instance().ClearUserData();
        sdk::FileAnalytics::Settings analytics;
        analytics.m_File = m_Root / "events.jsonl";
        m_Analytics.emplace(analytics);
    }
    void TearDown() override {
        // The manager goes before the services it was given are replaced by an empty set.
        if (PrivacyManager::HasInstance())
            PrivacyManager::Instance()->DisposeObject();
        PrivacyManager::SetServices({});
        DataManager::Instance().ClearUserData();
        m_Game.reset();
        fs::remove_all(m_Root);
    }

    // One start: the consent check with a consent service of these settings, then the sign-in's hand-over.
    void Start(sdk::SimulatedConsent::Settings settings) {
        m_Consent.emplace(std::move(settings));
        PrivacyManager::Services services;
        services.m_Consent = &*m_Consent;
        // Looks at m_Consent when it is called and not now, so it follows whichever consent
        // service is in place.
        services.m_IsConsentRequired = [this] { return m_Consent->isRequired(); };
        services.m_Ads = &m_Ads;
        services.m_Analytics = &*m_Analytics;
        services.m_SetOfferwallPrivacy = [this](bool consent, bool belowAge) {
            m_Offerwall = {consent, belowAge};
        };
        // Set before the new manager is created by the Instance() call further down.
        PrivacyManager::SetServices(std::move(services));
        if (PrivacyManager::HasInstance())
            PrivacyManager::Instance()->DisposeObject();  // a new run
        bool done = false;
        PrivacyManager::Instance()->CheckPrivacyConsent([&done] { done = true; });
        // The simulated service answers over several ticks. The limit of 20 turns a callback that
        // never comes into a failed assertion instead of an endless loop.
        for (int frame = 0; frame < 20 && !done; ++frame)
            m_Consent->tick();
        ASSERT_TRUE(done) << "the boot goes on";
        // The check above obtains the answer; this second call passes it on to the ads, offerwall
        // and analytics services, so it has to come after the callback.
        PrivacyManager::Instance()->SetPrivacyConsent();
    }

    static sdk::SimulatedConsent::Settings Required(bool answer) {
        sdk::SimulatedConsent::Settings settings;
        settings.m_Required = true;
        settings.m_FormAnswer = answer;
        return settings;
    }

    const SettingData& Settings() const { return DataManager::Instance().GetSettingData(); }

    fs::path m_Root;
    std::unique_ptr<engine::HeadlessGame> m_Game = std::make_unique<engine::HeadlessGame>();
    std::optional<sdk::SimulatedConsent> m_Consent;
    std::optional<sdk::FileAnalytics> m_Analytics;
    sdk::SimulatedAdNetwork m_Ads;
    // Empty until the offerwall is told something; first is the consent, second whether the player
    // is below the age limit.
    std::optional<std::pair<bool, bool>> m_Offerwall;
};

struct ConsentCase {
    const char* m_Name;
    bool m_Required;
    bool m_FormAnswer;
    std::string m_UpdateError;
    bool m_Personal;  // what every service is told
};

TEST_F(PrivacyTest, TheConsentServicesAnswerReachesEveryService) {
    // Required and answer are separate: "not required" has a form answer of false and still ends
    // as allowed, because that answer does not count. The offline case shows the same for a failed
    // update.
    const ConsentCase cases[] = {
        {"form declined", true, false, "", false},
        {"form agreed", true, true, "", true},
        {"not required", false, false, "", true},
        {"consent service down counts as allowed", true, false, "offline", true},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Clears the answer of the previous case, which would otherwise be kept as the player's
        // choice.
        DataManager::Instance().GetSettingData() = SettingData{};
        auto settings = Required(c.m_FormAnswer);
        settings.m_Required = c.m_Required;
        settings.m_UpdateError = c.m_UpdateError;
        Start(settings);
        EXPECT_EQ(Settings().IS_PERSONAL_AD, c.m_Personal);
        // The two settings are opposites: consent true means "do not sell" false, and the ad
        // network must be told the same pair.
        EXPECT_EQ(Settings().IS_DO_NOT_SELL, !c.m_Personal);
        EXPECT_EQ(m_Ads.hasUserConsent(), c.m_Personal);
        EXPECT_EQ(m_Ads.doNotSell(), !c.m_Personal);
        ASSERT_TRUE(m_Offerwall);
        EXPECT_EQ(m_Offerwall->first, c.m_Personal);
        const auto storage = c.m_Personal ? sdk::ConsentStatus::Granted : sdk::ConsentStatus::Denied;
        EXPECT_EQ(m_Analytics->analyticsStorage(), storage);
        EXPECT_EQ(m_Analytics->adStorage(), storage);
    }
}

TEST_F(PrivacyTest, DeclinedConsentKeepsEventsOutOfTheAnalyticsFile) {
    Start(Required(false));
    m_Analytics->logEvent("episode_play", {});
    // A missing file reads as empty text, which would pass the first check below; the second one
    // then fails, since the denied state itself must have been written.
    const std::string lines = engine::storage::readText(m_Root / "events.jsonl").value_or("");
    EXPECT_EQ(lines.find("episode_play"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"analyticsStorage\":\"denied\""), std::string::npos) << lines;
}

TEST_F(PrivacyTest, AnAccountTheServerMarksDoNotSellRefusesEverywhere) {
    // The account's mark has to be in the record before Start(), whose last call decides what the
    // services are told.
    DataManager::Instance().SetUserData(DataManager::Json::parse(R"({"IS_DO_NOT_SELL": true})"),
                                        SettingData::kLOGIN_TYPE::Guest);
    Start(Required(true));
    // The two sources are kept apart: the form's "agree" stays in the local settings, while the
    // account's mark turns the answer for the services into a refusal.
    EXPECT_TRUE(Settings().IS_PERSONAL_AD) << "the local answer is kept";
    EXPECT_FALSE(m_Ads.hasUserConsent());
    EXPECT_TRUE(m_Ads.doNotSell());
    EXPECT_EQ(m_Offerwall, std::make_pair(false, false));
    EXPECT_EQ(m_Analytics->analyticsStorage(), sdk::ConsentStatus::Denied);
}

TEST_F(PrivacyTest, TheSettingsSwitchIsKeptOverTheNextStart) {
    Start(Required(true));
    ASSERT_TRUE(m_Ads.hasUserConsent());
    // Must reach the services within this call; there is no new start before the two checks below.
    PrivacyManager::Instance()->OnPersonalAdSwitch(false);
    EXPECT_FALSE(m_Ads.hasUserConsent()) << "at once";
    EXPECT_EQ(m_Analytics->analyticsStorage(), sdk::ConsentStatus::Denied);

    Start(Required(true));  // the form's stored answer is still "agree"
    // The settings were not reset between the two starts, so the player's switch is still stored
    // and outweighs the form.
    EXPECT_FALSE(Settings().IS_PERSONAL_AD);
    EXPECT_TRUE(Settings().IS_DO_NOT_SELL);
    EXPECT_FALSE(m_Ads.hasUserConsent());
}

}  // namespace
