// The reading rows of the settings screen: each touch steps its setting, stores it and shows it; without a
// speech engine read-aloud shows as unavailable and stays off.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frame/preference_manager.h"
#include "game/screens/setting/setting_screens.h"
#include "game/screens/setting/ui_setting.h"
#include "game/screens/setting/ui_setting_reading.h"
#include "game/services/read_aloud/read_aloud.h"
#include "game/services/read_aloud/reading_settings.h"
#include "game/services/read_aloud/speech_voice.h"
#include "sdk/ads/simulated_ad_network.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

namespace fs = std::filesystem;
using kSIZE = ReadingSettings::kSIZE;
using kSPEED = ReadingSettings::kSPEED;

// Touches the reading rows of an opened settings screen and checks both the stored value and what
// the row shows. Preferences go to a temporary file of this test's own, and Restarted reads them
// back from there, so a value that lived only in memory would be caught. The speech program is
// swapped before the screen opens, because the read-aloud row shows whether an engine is there.
// ReadAloud, ReadingSettings and the consent hook outlive a test, so TearDown puts them back.
struct ReadingRowsTest : ScreenFixture {
    sdk::SimulatedAdNetwork ads;
    fs::path prefs;

    void SetUp() override {
        ScreenFixture::SetUp();
        SettingScreens::Install(&ads);
        SetPlayer({});
        // A random number in the name keeps test processes that run side by side from sharing a
        // file.
        prefs =
            fs::temp_directory_path() / ("reading_rows_" + std::to_string(std::random_device{}()) + ".json");
        PreferenceManager::Instance()->Open(prefs);
        // The settings object may still hold values from an earlier test, so it is read again once
        // the new file is open.
        ReadingSettings::Instance().Reload();
    }
    void TearDown() override {
        ReadAloud::Instance().UseProgram(SpeechVoice::kPROGRAM);
        // The hook is static while the ad network it serves is a member here, so it must not
        // outlive this fixture.
        UISetting::s_SetHasUserConsent = nullptr;
        fs::remove(prefs);
        ReadingSettings::Instance().Reload();
        ScreenFixture::TearDown();
    }
    UISettingReading* Open() {
        gm().Push<UISetting>(Constants::kPATH_UI_SETTING);
        game->step(1);
        UISetting* setting = gm().GetObject<UISetting>();
        // Null covers both a screen that did not open and a screen without reading rows, so
        // callers assert once.
        return setting ? setting->gameObject().getComponentInChildren<UISettingReading>() : nullptr;
    }
    static std::string Local(int code) { return TextManager::Instance()->GetLocalText(code); }
    // What a fresh start reads from the preferences file.
    static ReadingSettings& Restarted() {
        ReadingSettings::Instance().Reload();
        return ReadingSettings::Instance();
    }
};

TEST_F(ReadingRowsTest, SpeedAndSizeStepRoundTheirValuesAndAreStoredAtOnce) {
    UISettingReading* rows = Open();
    ASSERT_NE(rows, nullptr);
    struct Case {
        const char* m_What;
        std::function<void()> m_Touch;
        kSPEED m_Speed;
        kSIZE m_Size;
    };
    // The rows build on one another, so their order matters. Speed goes Normal, Fast, Slow and
    // back to Normal; size goes Normal, Large, Small and back. Each row also names the setting
    // that was not touched, to show that it kept its value.
    const Case cases[] = {
        {"start", [] {}, kSPEED::Normal, kSIZE::Normal},
        {"speed", [&] { rows->OnTouchTextSpeed(); }, kSPEED::Fast, kSIZE::Normal},
        {"speed", [&] { rows->OnTouchTextSpeed(); }, kSPEED::Slow, kSIZE::Normal},
        {"size", [&] { rows->OnTouchTextSize(); }, kSPEED::Slow, kSIZE::Large},
        {"size", [&] { rows->OnTouchTextSize(); }, kSPEED::Slow, kSIZE::Small},
        {"size", [&] { rows->OnTouchTextSize(); }, kSPEED::Slow, kSIZE::Normal},
        {"speed", [&] { rows->OnTouchTextSpeed(); }, kSPEED::Normal, kSIZE::Normal},
    };
    for (const Case& c : cases) {
        c.m_Touch();
        EXPECT_EQ(Restarted().Speed(), c.m_Speed) << c.m_What;
        EXPECT_EQ(Restarted().Size(), c.m_Size) << c.m_What;
        // The names lie at consecutive text codes in enum order, so base plus enum value gives the
        // name. Reordering an enum without its texts would break this.
        const std::string speed = Local(UISettingReading::kTEXT_SPEED_NAMES + static_cast<int>(c.m_Speed));
        const std::string size = Local(UISettingReading::kTEXT_SIZE_NAMES + static_cast<int>(c.m_Size));
        // Only the name is searched for, so the label may carry other words around it.
        EXPECT_NE(rows->m_LabelOfTextSpeed->text().find(speed), std::string::npos)
            << rows->m_LabelOfTextSpeed->text();
        EXPECT_NE(rows->m_LabelOfTextSize->text().find(size), std::string::npos)
            << rows->m_LabelOfTextSize->text();
    }
}

TEST_F(ReadingRowsTest, ReadAloudSwitchesWhenTheSpeechEngineIsThere) {
    ReadAloud::Instance().UseProgram("/bin/true");  // present; what it says is not heard here
    UISettingReading* rows = Open();
    ASSERT_NE(rows, nullptr);
    EXPECT_FALSE(rows->m_RootOfCheckReadAloud->activeSelf()) << "off by default";
    EXPECT_EQ(rows->m_LabelOfReadAloud->text(), Local(UISettingReading::kTEXT_READ_ALOUD));
    rows->OnTouchReadAloud();
    EXPECT_TRUE(Restarted().IsReadAloud());
    EXPECT_TRUE(rows->m_RootOfCheckReadAloud->activeSelf());
    // The second touch has to store the off state as well, not just clear the mark.
    rows->OnTouchReadAloud();
    EXPECT_FALSE(Restarted().IsReadAloud());
    EXPECT_FALSE(rows->m_RootOfCheckReadAloud->activeSelf());
}

TEST_F(ReadingRowsTest, WithoutASpeechEngineReadAloudShowsUnavailableAndStaysOff) {
    // No program has this name, so the engine counts as unavailable by the time the rows are
    // drawn.
    ReadAloud::Instance().UseProgram("no-such-speech-program");
    UISettingReading* rows = Open();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->m_LabelOfReadAloud->text(), Local(UISettingReading::kTEXT_READ_ALOUD_UNAVAILABLE));
    EXPECT_EQ(rows->m_SpriteOfReadAloud->color(), UISetting::kBUTTON_SPRITE_OFF);
    // The touch must not store true either, or read-aloud would be found switched on at a later
    // start that has an engine.
    rows->OnTouchReadAloud();
    EXPECT_FALSE(Restarted().IsReadAloud());
    EXPECT_FALSE(rows->m_RootOfCheckReadAloud->activeSelf());
    EXPECT_FALSE(ReadAloud::Instance().IsActive());
}

}  // namespace
