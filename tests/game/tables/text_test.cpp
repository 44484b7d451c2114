/*
 * Covers how the display language is chosen and saved, how text tables are read in that language,
 * how a component fills a label, and how Korean particles are fitted to the syllable before them.
 * A language saved under kPREF_LOCALIZATION decides first; without one the device's language does.
 * Tests that change the language load the text table again before they read from it.
 */
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "game/tables/josa.h"
#include "game/tables/k_bundle.h"
#include "game/tables/localization_settings.h"
#include "game/tables/text_initializer.h"
#include "game/tables/text_manager.h"
#include "tests/game/tables/package_fixture.h"

namespace {

// Index 1000 comes twice, 1001 has no English text, 1002 has no SCRIPT at all, and 5 names its
// columns in the other order, so columns have to be found by name.
const char* kLOCAL = R"([
  {"INDEX": 1000, "SCRIPT": {"KOREAN": "확인", "ENGLISH": "OK"}},
  {"INDEX": 1001, "SCRIPT": {"KOREAN": "한국어만"}},
  {"INDEX": 1002},
  {"INDEX": 1000, "SCRIPT": {"ENGLISH": "repeated"}},
  {"INDEX": 5, "SCRIPT": {"ENGLISH": "five", "KOREAN": "다섯"}}
])";

// m_Culture matters when m_System is "Unknown"; in the other cases the system language settles the
// result.
struct LanguageCase {
    const char* m_Name;
    const char* m_System;
    const char* m_Culture;
    const char* m_Expected;
};

TEST_F(PackageFixture, LanguageChoiceFromTheDevice) {
    // The package lists Korean and English, with English as the default, so Japanese ends at
    // English. For "Unknown" the language name in the culture is tried: "Malay (Malaysia)" gives
    // Malay, while Welsh is not listed and falls back to English.
    const LanguageCase cases[] = {
        {"supported", "Korean", "Korean (Korea)", "Korean"},
        {"unsupported falls back to the default", "Japanese", "Japanese (Japan)", "English"},
        {"unknown named by its culture", "Unknown", "Malay (Malaysia)", "Malay"},
        {"unknown culture not listed", "Unknown", "Welsh (United Kingdom)", "English"},
        {"a listed unknown language by name", "Malay", "", "Malay"},
    };
    for (const LanguageCase& c : cases) {
        engine::HeadlessSettings settings;
        settings.m_SystemLanguage = c.m_System;
        settings.m_CultureName = c.m_Culture;
        // A new package also opens new preferences, so no saved language from an earlier case can
        // decide this one.
        MakePackage(settings);
        EXPECT_EQ(LocalizationSettings::Instance()->GetCurrentLanguage(), c.m_Expected) << c.m_Name;
        EXPECT_FALSE(PreferenceManager::Instance()->HasKey(kPREF_LOCALIZATION))
            << c.m_Name << ": nothing saved";
    }
}

TEST_F(PackageFixture, SavedChoiceWinsAndSettingTheSameLanguageWritesNothing) {
    engine::HeadlessSettings settings;
    settings.m_SystemLanguage = "English";
    MakePackage(settings);
    LocalizationSettings* loc = LocalizationSettings::Instance();
    // The device already makes English current, so there is nothing to change and no key is
    // written.
    loc->SetLanguage("English");
    EXPECT_FALSE(PreferenceManager::Instance()->HasKey(kPREF_LOCALIZATION));
    loc->SetLanguage("Korean");
    EXPECT_EQ(PreferenceManager::Instance()->LoadString(kPREF_LOCALIZATION), "Korean");
    EXPECT_TRUE(loc->IsCurrentLanguage("Korean"));
    // Korean is current here, so reading English afterwards shows that the unsupported name was
    // replaced by the default, not ignored.
    loc->SetLanguage("Klingon");
    EXPECT_EQ(loc->GetCurrentLanguage(), "English") << "an unsupported choice is saved as the default";
    EXPECT_EQ(LocalizationSettings::GetLanguageTextCode("Malay"), 10084);
    EXPECT_EQ(LocalizationSettings::GetLanguageTextCode("Klingon"), 0);
}

TEST_F(PackageFixture, TextTablesReadTheCurrentLanguageColumn) {
    engine::HeadlessSettings settings;
    settings.m_SystemLanguage = "Korean";
    MakePackage(settings);
    Write("Scripts/STRING_LOCAL.json", kLOCAL);
    engine::LogCapture log;
    TextManager* text = TextManager::Instance();
    text->LoadLocalTextFile("Scripts/STRING_LOCAL", true);
    EXPECT_EQ(text->GetLocalText(1000), "확인");
    EXPECT_EQ(text->GetLocalText(1001), "한국어만");
    EXPECT_EQ(text->GetLocalText(1002), "") << "a row without SCRIPT is skipped";
    EXPECT_EQ(text->GetLocalText(424242), "") << "unknown key: empty text";
    EXPECT_TRUE(log.contains("repeated: 1000")) << "the first row of a repeated key stays";
    // A range from 5 to 5 includes both ends and leaves one possible key, which makes the random
    // pick predictable.
    EXPECT_EQ(text->GetRandomLocalText(5, 5), "다섯");

    // The saved language outranks the device, which still reports Korean.
    PreferenceManager::Instance()->SaveString(kPREF_LOCALIZATION, "English");
    text->LoadLocalTextFile("Scripts/STRING_LOCAL", true);
    EXPECT_EQ(text->GetLocalText(1000), "OK");
    EXPECT_EQ(text->GetLocalText(1001), "") << "no text in this language reads as empty";
    text->LoadLocalTextFile("Scripts/MISSING", true);
    EXPECT_EQ(text->LocalTextCount(), 0u) << "a missing table with clearing leaves nothing";
}

TEST_F(PackageFixture, ServerTextsComeFromTheScriptsBundle) {
    // The row has an English text only, so "Seven" comes back because this package's current
    // language is English.
    MakeScriptsBundle({{"Scripts/STRING_SERVER.json", R"([{"INDEX": 7, "SCRIPT": {"ENGLISH": "Seven"}}])"}});
    TextManager* text = TextManager::Instance();
    text->LoadBundleTextFile(kBUNDLE::Scripts, TextManager::kPATH_STRING_SERVER, ".json", true);
    EXPECT_EQ(text->GetBundleText(7), "Seven");
    EXPECT_EQ(text->GetRandomBundleText(5, 5), "");
    // This overload takes the JSON text itself. Text that is not a list of rows still clears the
    // table, so key 7 is gone afterwards.
    text->LoadBundleTextFile(R"({"not": "an array"})");
    EXPECT_EQ(text->BundleTextCount(), 0u);
    text->LoadBundleTextFile("[{");
    EXPECT_EQ(text->GetBundleText(7), "");
}

TEST_F(PackageFixture, TextInitializerFillsItsLabelAndRemovesItself) {
    Write("Scripts/STRING_LOCAL.json", kLOCAL);
    TextManager::Instance()->LoadLocalTextFile("Scripts/STRING_LOCAL", true);
    engine::GameObject* object = nullptr;
    {
        // The fields are set after addComponent but inside the scope, and the label is read only
        // after the scope has closed. The initializer needs m_Label and m_TextCode by the time it
        // runs.
        engine::Scene::BuildScope scope(game->scene());
        object = engine::GameObject::create("Caption");
        auto* init = object->addComponent<TextInitializer>();
        init->m_Label = object->addComponent<engine::ui::Label>();
        init->m_Type = 0;
        init->m_TextCode = 1000;
    }
    EXPECT_EQ(object->getComponent<engine::ui::Label>()->text(), "OK");
    EXPECT_EQ(object->getComponent<TextInitializer>(), nullptr);
}

// A marker such as "(을)를" holds both spellings of a particle, and the final sound of the syllable
// before it decides: 지민 ends in a consonant and gives 지민을, 하나 ends in a vowel and gives 하나를.
TEST(JosaTest, ParticlesFollowTheSyllableBefore) {
    struct Case {
        const char* m_In;
        const char* m_Out;
    };
    // The exceptions are worth keeping in mind. Before (으)로 a final ㄹ counts as a vowel, so 서울
    // gives 서울로 but 집 gives 집으로. In (와)과 the bracket holds the vowel form, the reverse of (은)는.
    // Latin letters and digits are treated like a vowel ending. A marker at the very start takes
    // the consonant form, yet one after a space takes the vowel form, as the last case shows.
    const Case cases[] = {
        {"철수(이)가", "철수가"},
        {"민정(이)가", "민정이가"},
        {"서울(으)로", "서울로"},
        {"집(으)로", "집으로"},
        {"학교(으)로", "학교로"},
        {"(은)는 처음", "은 처음"},
        {"Anna(을)를", "Anna를"},
        {"지민(을)를", "지민을"},
        {"하나(을)를", "하나를"},
        {"달(와)과 별(와)과", "달과 별과"},
        {"바다(와)과", "바다와"},
        {"길(이)여", "길이여"},
        {"민수(아)야", "민수야"},
        {"슬기(이)랑 곰(이)랑", "슬기랑 곰이랑"},
        {"7(이)에", "7에"},
        {"학생(이)라", "학생이라"},
        {"물(은)는", "물은"},
        {"없음", "없음"},
        {"", ""},
        {"(으)로", "으로"},
        {"파일(으)로 (으)로", "파일로 로"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Josa::Replace(c.m_In), c.m_Out) << c.m_In;
}

// ReplaceJosa works on the current language, unlike Replace, which converts whatever it is given.
// In English the text comes back with its marker untouched.
TEST_F(PackageFixture, ReplaceJosaOnlyInKorean) {
    PreferenceManager::Instance()->SaveString(kPREF_LOCALIZATION, "Korean");
    EXPECT_EQ(Josa::ReplaceJosa("지민(을)를"), "지민을");
    PreferenceManager::Instance()->SaveString(kPREF_LOCALIZATION, "English");
    EXPECT_EQ(Josa::ReplaceJosa("지민(을)를"), "지민(을)를");
}

}  // namespace
