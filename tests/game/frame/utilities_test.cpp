/*
 * Checks the helper managers and extensions: time windows and day changes, URL escaping and
 * opening, support mail, animation lookup, stored preferences, enum conversion, text and calendar
 * helpers. Most helpers are plain calls compared with expected values, often through a table of
 * cases. Those that depend on the time zone, focus, opened URLs or quitting need a headless game
 * alive during the call. The preference tests share one manager, which a fixture points at a fresh
 * file each time.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "engine/core/calendar.h"
#include "engine/json/record.h"
#include "engine/testing/headless_game.h"
#include "engine/ui/animation.h"
#include "game/frame/encrypt_manager.h"
#include "game/frame/enum_extension.h"
#include "game/frame/game_manager.h"
#include "game/frame/preference_manager.h"
#include "game/frame/text_extension.h"
#include "game/frame/time_extension.h"
#include "game/frame/util_manager.h"

namespace {

constexpr int64_t kNOW = 1700000000000;  // 2023-11-14 22:13:20 UTC

TEST(UtilManagerTest, IsValidTime) {
    struct Case {
        int64_t m_Start, m_Cur, m_End;
        bool m_Valid;
    };
    // A zero start or end leaves that side open, and both bounds are inclusive: a window whose
    // start and end equal the current time is still valid.
    const Case cases[] = {
        {0, kNOW, 0, true},       {0, kNOW, kNOW - 1, false},       {kNOW - 1, kNOW, 0, false},
        {kNOW, kNOW, kNOW, true}, {kNOW - 5, kNOW, kNOW + 5, true}, {kNOW + 1, kNOW, kNOW + 5, false},
        {0, kNOW, kNOW, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilManager::Instance()->IsValidTime(c.m_Start, c.m_Cur, c.m_End), c.m_Valid)
            << c.m_Start << " " << c.m_Cur << " " << c.m_End;
}

TEST(UtilManagerTest, IsDifferentDayUsesTheDeviceTimeZone) {
    // 2024-03-09 23:30 and 2024-03-10 00:30 in UTC+9 (14:30 and 15:30 UTC, the same UTC date).
    int64_t before = engine::epochMsFromUtc({2024, 3, 9, 14, 30});
    int64_t after = engine::epochMsFromUtc({2024, 3, 9, 15, 30});
    int64_t sameLocal = engine::epochMsFromUtc({2024, 3, 9, 15, 45});
    struct Case {
        int m_Offset;
        int64_t m_A, m_B;
        bool m_Different;
    };
    // At UTC+9 the 14:30 and 15:30 instants fall on either side of midnight, while 15:45 is 00:45
    // on the same local day as 15:30. At UTC-5 they are 09:30 and 10:30 of one day. A stored time
    // of zero is in 1970 and so counts as a different day.
    const Case cases[] = {
        {540, before, after, true}, {0, before, after, false},    {540, after, sameLocal, false},
        {540, before, 0, true},     {-300, before, after, false},
    };
    for (const Case& c : cases) {
        // The offset is part of the settings a game is built with, so each row needs its own game.
        engine::HeadlessSettings settings;
        settings.m_UtcOffsetMinutes = c.m_Offset;
        engine::HeadlessGame game(settings);
        EXPECT_EQ(UtilManager::Instance()->IsDifferentDay(c.m_A, c.m_B), c.m_Different)
            << "offset " << c.m_Offset << " " << c.m_A << " " << c.m_B;
    }
}

TEST(UtilManagerTest, EscapeUrlFixedToMaxSizeAndRemainTime) {
    // A space becomes %20 and not a plus, and a real plus becomes %2B, so the two cannot be
    // confused. Other text is escaped byte by byte from its UTF-8 form.
    EXPECT_EQ(UtilManager::Instance()->EscapeURL("a b+c"), "a%20b%2Bc");
    EXPECT_EQ(UtilManager::Instance()->EscapeURL("메일 ?&="), "%EB%A9%94%EC%9D%BC%20%3F%26%3D");
    struct Case {
        int m_MaxW, m_MaxH, m_W, m_H;
        engine::Vec2 m_Out;
    };
    // The smaller of the two ratios scales both sides, which keeps the shape: 400x200 in 100x100
    // takes 0.25 and gives 100x50, and 200x400 in 300x100 also takes 0.25 and gives 50x100. A
    // picture that already fits is not enlarged.
    const Case cases[] = {
        {100, 100, 400, 200, {100, 50}},
        {100, 100, 80, 60, {80, 60}},
        {100, 100, 100, 100, {100, 100}},
        {300, 100, 200, 400, {50, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilManager::Instance()->FixedToMaxSize(c.m_MaxW, c.m_MaxH, c.m_W, c.m_H), c.m_Out)
            << c.m_W << "x" << c.m_H;
    // Milliseconds go in and seconds come out; an end that has passed gives a negative number, not
    // zero.
    EXPECT_DOUBLE_EQ(UtilManager::Instance()->GetRemainTime(kNOW, kNOW + 1500), 1.5);
    EXPECT_DOUBLE_EQ(UtilManager::Instance()->GetRemainTime(kNOW, kNOW - 250), -0.25);
}

TEST(UtilManagerTest, OpenUrlCallsBackOnceOnTheNextFocusGain) {
    engine::HeadlessGame game;
    GameManager::Instance();
    game.step();
    UtilManager::Instance()->OpenURL("https://example.org/plain");
    EXPECT_EQ(GameManager::OnApplicationFocusEvent.size(), 0u) << "no callback, no subscription";
    int resumed = 0;
    UtilManager::Instance()->OpenURL("https://example.org/store", [&] { ++resumed; });
    EXPECT_EQ(game.platform().openedUrls().back(), "https://example.org/store");
    // Losing focus alone must not fire the callback. The first regain fires it and drops the
    // subscription, so the second round trip leaves the count at 1.
    game.loseFocus();
    EXPECT_EQ(resumed, 0);
    game.regainFocus();
    game.loseFocus();
    game.regainFocus();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(GameManager::OnApplicationFocusEvent.size(), 0u);
}

TEST(UtilManagerTest, SupportMailCarriesTheDeviceFacts) {
    engine::HeadlessSettings settings;
    settings.m_Model = "Pixel X";
    engine::HeadlessGame game(settings);
    UtilManager::Instance()->SendToMail("help@example.org", "Hi there", "Body", "uid-1", "Guest", "7");
    ASSERT_EQ(game.platform().openedUrls().size(), 1u);
    std::string url = game.platform().openedUrls()[0];
    // Finding the text at position 0 makes this a prefix check on the recipient and the escaped
    // subject.
    EXPECT_EQ(url.rfind("mailto:help@example.org?subject=Hi%20there&body=", 0), 0u) << url;
    // The body is escaped inside the URL, so the expected fragment goes through the same escaping
    // before the search. Body itself is plain letters and can be searched for as it is.
    EXPECT_NE(url.find(UtilManager::Instance()->EscapeURL("<br>\nDEVICE MODEL : Pixel X")),
              std::string::npos);
    EXPECT_NE(url.find(UtilManager::Instance()->EscapeURL("<br>\nLOGIN : Guest")), std::string::npos);
    EXPECT_NE(url.find("Body"), std::string::npos);
}

TEST(UtilManagerTest, GetAnimationStateFindsByOneBasedPositionAndByName) {
    engine::HeadlessGame game;
    auto* animator = engine::GameObject::create("Effect")->addComponent<engine::ui::Animator>();
    // The order of adding fixes the positions: Shake is 1, Flash is 2 and Fade is 3.
    for (const char* name : {"Shake", "Flash", "Fade"}) {
        auto clip = std::make_shared<engine::ui::AnimationClip>();
        clip->m_Name = name;
        clip->m_Length = 1.0f;
        animator->addClip(clip, name);
    }
    struct Lookup {
        const char* m_Name;
        engine::ui::AnimationState* m_Found;
        const char* m_Expected;  // nullptr = nothing
    };
    UtilManager* util = UtilManager::Instance();
    // The lookups run while the table is being built. The explicit string_view selects the lookup
    // by name, and a null animator must give null from both forms.
    const Lookup lookups[] = {
        {"first", util->GetAnimationState(animator, 1), "Shake"},
        {"last", util->GetAnimationState(animator, 3), "Fade"},
        {"zero is before the first", util->GetAnimationState(animator, 0), nullptr},
        {"past the end", util->GetAnimationState(animator, 4), nullptr},
        {"negative", util->GetAnimationState(animator, -1), nullptr},
        {"by name", util->GetAnimationState(animator, std::string_view("Flash")), "Flash"},
        {"unknown name", util->GetAnimationState(animator, std::string_view("Spin")), nullptr},
        {"no animation by index", util->GetAnimationState(nullptr, 1), nullptr},
        {"no animation by name", util->GetAnimationState(nullptr, std::string_view("Shake")), nullptr},
    };
    for (const Lookup& l : lookups) {
        // Rows that expect nothing stop here, before the found state is dereferenced.
        if (!l.m_Expected) {
            EXPECT_EQ(l.m_Found, nullptr) << l.m_Name;
            continue;
        }
        ASSERT_NE(l.m_Found, nullptr) << l.m_Name;
        EXPECT_EQ(l.m_Found->m_Name, l.m_Expected) << l.m_Name;
    }
}

TEST(UtilManagerTest, KillAppQuits) {
    engine::HeadlessGame game;
    UtilManager::Instance()->KillApp();
    game.step();
    EXPECT_TRUE(game.app().hasQuit());
}

// The key names the entry that Load and Save use when they get only the type. The member
// initializers are the defaults that come back when nothing readable is stored.
struct Settings {
    static constexpr const char* kPREFERENCE_KEY = "TestSettings";
    float BGM_VOLUMN = 1;
    bool VIB = true;
    STORY_RECORD(Settings, BGM_VOLUMN, VIB)
};

struct PreferenceTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        // Process id, seed and test name keep parallel runs and neighbouring tests out of each
        // other's directory. It is still removed first, in case an aborted run left files under
        // the same name.
        dir = std::filesystem::temp_directory_path() /
              ("frame_prefs_" + std::to_string(::getpid()) + "_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        PreferenceManager::Instance()->Open(dir / "prefs.json");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PreferenceTest, RecordsDefaultOnAFreshDeviceAndRoundTrip) {
    PreferenceManager* prefs = PreferenceManager::Instance();
    Settings fresh = prefs->Load<Settings>(EncryptManager::kTYPE::None);
    EXPECT_EQ(fresh.BGM_VOLUMN, 1.0f);
    EXPECT_FALSE(prefs->HasKey<Settings>()) << "loading stores nothing";
    // Both passes write the same key, so the second replaces the first, and loading has to use the
    // type that was used for saving. 0.25 is exact in a float, so plain equality holds.
    for (auto type : {EncryptManager::kTYPE::None, EncryptManager::kTYPE::Base64}) {
        Settings s;
        s.BGM_VOLUMN = 0.25f;
        s.VIB = false;
        prefs->Save(s, type);
        Settings back = prefs->Load<Settings>(type);
        EXPECT_EQ(back.BGM_VOLUMN, 0.25f);
        EXPECT_FALSE(back.VIB);
    }
    // A missing key reads as an empty JSON object, which a caller can parse without a special
    // case.
    EXPECT_EQ(prefs->Load("Nothing", EncryptManager::kTYPE::None), "{}");
    prefs->Save("Plain", "{\"A\":1}", EncryptManager::kTYPE::Base64);
    // LoadString returns the stored text without decoding it, which shows that the file holds the
    // Base64 form.
    EXPECT_EQ(prefs->LoadString("Plain"), EncryptManager::Instance()->EncryptBase64("{\"A\":1}"));
}

TEST_F(PreferenceTest, StringsAndIntsSurviveAReopen) {
    PreferenceManager* prefs = PreferenceManager::Instance();
    prefs->SaveInt(kPREF_CHAPTER, 3);
    prefs->SaveString(kPREF_LOCALIZATION, "Korean");
    // Opening the same path again makes the shared manager read the file, so both values must have
    // reached the disk by now. The fallback of 1 differs from the stored 3, so a lost value would
    // show.
    PreferenceManager::Instance()->Open(dir / "prefs.json");
    EXPECT_EQ(prefs->LoadInt(kPREF_CHAPTER, 1), 3);
    EXPECT_EQ(prefs->LoadString(kPREF_LOCALIZATION), "Korean");
    EXPECT_EQ(prefs->LoadInt(kPREF_IS_APP_REVIEW, 0), 0);
}

TEST_F(PreferenceTest, BrokenStoredRecordReadsAsDefaults) {
    // Two kinds of damage are tried: text that is not valid JSON, and text that is not valid
    // Base64, since a percent sign is outside its alphabet. Both end in the default values and not
    // in an error.
    PreferenceManager::Instance()->SaveString("TestSettings", "{not json");
    Settings s = PreferenceManager::Instance()->Load<Settings>(EncryptManager::kTYPE::None);
    EXPECT_EQ(s.BGM_VOLUMN, 1.0f);
    PreferenceManager::Instance()->SaveString("TestSettings", "%%%");
    s = PreferenceManager::Instance()->Load<Settings>(EncryptManager::kTYPE::Base64);
    EXPECT_TRUE(s.VIB);
}

// Two has a different number in each enum, so converting it to 7 shows that enum to enum parsing
// goes by name.
enum class kA { One = 1, Two = 2 };
STORY_ENUM_NAMES(kA, One, Two)
enum class kB { Two = 7, Three = 8 };
STORY_ENUM_NAMES(kB, Two, Three)

TEST(ExtensionsTest, EnumsTextAndTime) {
    EXPECT_EQ(EnumExtension::Parse<kB>(kA::Two), kB::Two);
    EXPECT_EQ(EnumExtension::Parse<kB>(kA::One), std::nullopt);
    EXPECT_EQ(EnumExtension::Parse<kB>(8), kB::Three);
    EXPECT_EQ(EnumExtension::Parse<kB>(std::string_view("Three")), kB::Three);
    EXPECT_TRUE(EnumExtension::IsDefined<kB>(kA::Two));
    // A bare number is matched by value, and no member here has the value 2, although the name Two
    // exists.
    EXPECT_FALSE(EnumExtension::IsDefined<kB>(2));

    EXPECT_EQ(TextExtension::AppendLastSlash("http://cdn"), "http://cdn/");
    EXPECT_EQ(TextExtension::AppendLastSlash("http://cdn/"), "http://cdn/");
    // An empty string stays empty and does not turn into a lone slash.
    EXPECT_EQ(TextExtension::AppendLastSlash(""), "");
    EXPECT_EQ(TextExtension::LastOfSlashString("notice/a/b.png"), "b.png");
    EXPECT_EQ(TextExtension::LastOfSlashString("b.png"), "b.png");
    // Letters of different scripts and digits pass, while a space or punctuation fails. Empty text
    // passes because it has no character to reject.
    EXPECT_TRUE(TextExtension::IsUnicodeCategory("지민abc12"));
    EXPECT_TRUE(TextExtension::IsUnicodeCategory(""));
    EXPECT_FALSE(TextExtension::IsUnicodeCategory("a b"));
    EXPECT_FALSE(TextExtension::IsUnicodeCategory("a!"));

    engine::HeadlessSettings settings;
    settings.m_UtcOffsetMinutes = 540;
    engine::HeadlessGame game(settings);
    // At UTC+9, 22:13 on the 14th becomes 07:13 on the 15th.
    engine::CalendarTime local = TimeExtension::ParseToLocalTime(kNOW);
    EXPECT_EQ(local.m_Day, 15);
    EXPECT_EQ(local.m_Hour, 7);
    EXPECT_EQ(TimeExtension::ParseToGMTTime(kNOW).m_Hour, 22);
    EXPECT_EQ(TimeExtension::ParseToEpoch(TimeExtension::ParseToGMTTime(kNOW)), kNOW);
    // The local fields are converted as if they were UTC, so the result is ahead of the real
    // instant by the offset: 540 minutes, or 32400000 ms.
    EXPECT_EQ(TimeExtension::ParseToLocalEpoch(local), kNOW + 540 * 60 * 1000);
}

}  // namespace
