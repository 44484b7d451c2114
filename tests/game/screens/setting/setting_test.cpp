// The settings rules, the stored settings' bad values, and the settings screen and the language popup on the
// screen stack against a scripted server.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "game/screens/setting/setting_rules.h"
#include "game/screens/setting/setting_screens.h"
#include "game/screens/setting/ui_language_popup.h"
#include "game/screens/setting/ui_setting.h"
#include "game/services/backend_manager.h"
#include "game/services/sound_manager.h"
#include "sdk/ads/simulated_ad_network.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

using kLOGIN_TYPE = SettingData::kLOGIN_TYPE;

// Covers the rules for links and accounts, then the settings screen and the language popup with
// their stored record. StoringEnvironment keeps preferences in a map, so a test can compare the
// live settings with what was really saved, or load a damaged record. The fixture replaces the
// permission question and the restart with hooks that answer at once or count, and makes the audio
// sources that the volume sliders act on. Server actions follow one path: touch, confirm in a
// popup, check the recorded request, then fail or answer it.
TEST(SettingRules, OnlyWebAndMailLinksLeaveTheGame) {
    struct Case {
        const char* url;
        bool safe;
    } cases[] = {{"https://example.invalid/other/privacy.php", true},
                 {"HTTP://example.invalid/", true},
                 {"mailto:support@example.invalid?subject=x", true},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"intent://open", false},
                 {"http:example.invalid", false},
                 {"mailto:", false},
                 {"example.invalid/no-scheme", false},
                 {"", false}};
    // The scheme is compared without regard to case, and a web link needs the two slashes after
    // it, so "http:example.invalid" is refused. A bare "mailto:" has no address and is refused
    // like an empty link.
    for (const Case& c : cases)
        EXPECT_EQ(SettingRules::IsSafeLink(c.url), c.safe) << c.url;
}

TEST(SettingRules, AccountActionsByLoginTypeAndPagesByLanguage) {
    // Linking and restoring exclude each other: a player without a platform account may link one,
    // and a player who has one may only restore.
    for (kLOGIN_TYPE type : {kLOGIN_TYPE::None, kLOGIN_TYPE::Guest}) {
        EXPECT_TRUE(SettingRules::IsLinkAllowed(type));
        EXPECT_FALSE(SettingRules::IsRestoreAllowed(type));
    }
    for (kLOGIN_TYPE type : {kLOGIN_TYPE::PlayGames, kLOGIN_TYPE::Google, kLOGIN_TYPE::Apple}) {
        EXPECT_FALSE(SettingRules::IsLinkAllowed(type));
        EXPECT_TRUE(SettingRules::IsRestoreAllowed(type));
    }
    // Only Korean has the plain page here. English takes the _eng page, and so does Malay, which
    // has no page of its own.
    EXPECT_EQ(SettingRules::PageAddress("https://x/other/privacy", "Korean"), "https://x/other/privacy.php");
    EXPECT_EQ(SettingRules::PageAddress("https://x/other/ccpa", "English"), "https://x/other/ccpa_eng.php");
    EXPECT_EQ(SettingRules::PageAddress("https://x/other/ccpa", "Malay"), "https://x/other/ccpa_eng.php");
}

// A server environment that keeps the stored preferences, as the device does.
struct StoringEnvironment : RecordingServerEnvironment {
    std::string LoadPreference(std::string_view key) const override {
        auto found = m_Stored.find(std::string(key));
        // A key that was not saved reads as an empty text, not as an error.
        return found == m_Stored.end() ? std::string() : found->second;
    }
    void SavePreference(std::string_view key, std::string_view text) override {
        m_Stored[std::string(key)] = std::string(text);
    }
    // Loading the settings again from this map stands in for a restart of the game.
    std::map<std::string, std::string> m_Stored;
};

struct SettingScreenTest : ScreenFixture {
    std::shared_ptr<StoringEnvironment> stored;
    // The first entry answers every request and is not used up; an empty list means Granted.
    std::vector<UISetting::kPERMISSION> permissionAnswers;
    sdk::SimulatedAdNetwork ads;  // the personalised-ads switch sets its has-user-consent flag
    // Counts the restarts asked for, since a real one would end the test.
    int restarts = 0;
    engine::AudioSource* bgm = nullptr;
    engine::AudioSource* sfx = nullptr;
    engine::AudioSource* storySfx = nullptr;

    void SetUp() override {
        ScreenFixture::SetUp();
        // The settings screen builds its page addresses from these two bases, adding the ending
        // for the language.
        Write("Settings/ServiceSetting.json",
              R"({"m_PrivacyPolicyBaseURL": "https://example.invalid/other/privacy",
                                                 "m_DoNotSellBaseURL": "https://example.invalid/other/ccpa"})");
        SettingScreens::Install(&ads);
        stored = std::make_shared<StoringEnvironment>();
        stored->m_Uuid = "u1";
        // The same object goes to both, so a record saved through the data manager can be read
        // back through stored.
        DataManager::Instance().SetEnvironment(stored);
        network->SetEnvironment(stored);
        SetPlayer({});
        // The hook captures this fixture and answers inside the call, so a test sees the result of
        // a touch without stepping the game.
        UISetting::s_AskPushPermission = [this](ActionOf<UISetting::kPERMISSION> answer) {
            answer(permissionAnswers.empty() ? UISetting::kPERMISSION::Granted : permissionAnswers.front());
        };
        UISetting::s_Restart = [this] { ++restarts; };
        // The sources carry the enum names as tags and the sound manager is given the same tags,
        // which is how a volume change reaches these three objects.
        bgm = Source(kTAG::AudioSourceForBGM);
        sfx = Source(kTAG::AudioSourceForEffect);
        storySfx = Source(kTAG::AudioSourceForStoryEffect);
        SoundManager* sound = SoundManager::Instance();
        sound->SetAudioSourceForBGMTag(kTAG::AudioSourceForBGM);
        sound->SetAudioSourceForEffectTag(kTAG::AudioSourceForEffect);
        sound->SetAudioSourceForStoryEffectTag(kTAG::AudioSourceForStoryEffect);
    }
    void TearDown() override {
        // These hooks are static and two of them capture this fixture, so leaving them set would
        // let a later test call into a destroyed object.
        UISetting::s_AskPushPermission = nullptr;
        UISetting::s_SetHasUserConsent = nullptr;
        UISetting::s_Restart = nullptr;
        // Asking first avoids fetching a sound manager just to dispose of it.
        if (SoundManager::HasInstance())
            SoundManager::Instance()->DisposeObject();
        ScreenFixture::TearDown();
    }
    static engine::AudioSource* Source(kTAG tag) {
        auto* object = engine::GameObject::create(std::string(engine::enumName(tag)));
        object->setTag(std::string(engine::enumName(tag)));
        return object->addComponent<engine::AudioSource>();
    }
    // Writing through this reference changes only the live settings; Kept shows a change once it
    // has been saved.
    SettingData& Settings() { return DataManager::Instance().GetSettingData(); }
    // The settings record as the device keeps it now.
    SettingData Kept() {
        auto record =
            engine::json::readRecord<SettingData>(stored->LoadPreference("SettingData"), "SettingData");
        // A record that is absent or cannot be read gives the defaults, so a check against a
        // default value does not prove that anything was saved.
        return record ? *record : SettingData{};
    }
    UISetting* Open() {
        gm().Push<UISetting>(Constants::kPATH_UI_SETTING);
        game->step(1);
        return gm().GetObject<UISetting>();
    }
    // Looks at the whole parent chain, so an object that is on inside a hidden section counts as
    // inactive; null does too.
    bool Active(engine::GameObject* object) { return object && object->activeInHierarchy(); }
};

TEST_F(SettingScreenTest, EachSwitchIsStoredAtOnceAndApplied) {
    // Known starting values make the first touch of each switch a real change: push goes on and
    // vibration goes off.
    Settings().PUSH = false;
    Settings().VIB = true;
    UISetting* setting = Open();
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(Active(setting->m_RootOfDefault));
    EXPECT_FALSE(Active(setting->m_RootOfPrivacy));
    EXPECT_FALSE(Active(setting->m_RootOfDefaultIOS));

    struct Case {
        const char* what;
        std::function<void()> touch;
        std::function<bool(const SettingData&)> kept;
        engine::GameObject* mark;
        bool on;
    } cases[] = {
        {"push on", [&] { setting->OnTouchPush(); }, [](const SettingData& s) { return s.PUSH; },
         setting->m_RootOfCheckPush, true},
        {"push off", [&] { setting->OnTouchPush(); }, [](const SettingData& s) { return s.PUSH; },
         setting->m_RootOfCheckPush, false},
        {"vibration off", [&] { setting->OnTouchVIB(); }, [](const SettingData& s) { return s.VIB; },
         setting->m_RootOfCheckVibrate, false},
        {"vibration on", [&] { setting->OnTouchVIB(); }, [](const SettingData& s) { return s.VIB; },
         setting->m_RootOfCheckVibrate, true},
    };
    // The cases run on one open screen and each starts from the state the one before left. The
    // stored record and the mark are checked separately, as either could change without the other.
    for (const Case& c : cases) {
        c.touch();
        EXPECT_EQ(c.kept(Kept()), c.on) << c.what << ": stored at once";
        EXPECT_EQ(Active(c.mark), c.on) << c.what;
    }
    // The last push case turned the switch off, so the backend must have dropped its topics by
    // now.
    EXPECT_FALSE(BackendManager::Instance()->IsPush()) << "the topics follow the switch";

    // The device refuses notifications: the switch stays off and nothing is subscribed.
    permissionAnswers = {UISetting::kPERMISSION::Denied};
    setting->OnTouchPush();
    EXPECT_FALSE(Kept().PUSH);
    EXPECT_FALSE(Active(setting->m_RootOfCheckPush));
    EXPECT_FALSE(BackendManager::Instance()->IsPush());
}

TEST_F(SettingScreenTest, VolumesPlayAtOnceAndAreKeptWhenTheScreenCloses) {
    UISetting* setting = Open();
    ASSERT_NE(setting, nullptr);
    // Setting the value moves the slider and the handler is then called by hand with the same
    // number, so that handle and volume agree as they would after a drag.
    setting->m_SliderOfBGMVol->setValue(0.25f);
    setting->OnTouchBGM(0.25f);
    setting->m_SliderOfSFXVol->setValue(0.5f);
    setting->OnTouchSFX(0.5f);
    EXPECT_FLOAT_EQ(bgm->volume(), 0.25f);
    // One slider serves two sources: the ordinary effects and the story effects get the same
    // volume.
    EXPECT_FLOAT_EQ(sfx->volume(), 0.5f);
    EXPECT_FLOAT_EQ(storySfx->volume(), 0.5f);
    EXPECT_FLOAT_EQ(Kept().BGM_VOLUMN, 1.0f) << "the sliders are stored when the screen closes";
    EXPECT_EQ(effects.back(), kSFX::CONFIRM);

    // The back key is the way out here, so leaving without a confirm button must still save both
    // volumes.
    setting->OnEscapeEvent();
    game->step(1);
    EXPECT_EQ(gm().GetObject<UISetting>(), nullptr);
    EXPECT_FLOAT_EQ(Kept().BGM_VOLUMN, 0.25f);
    EXPECT_FLOAT_EQ(Kept().SFX_VOLUMN, 0.5f);

    // Opened again (after a restart the record is read back): the sliders show what was kept.
    DataManager::Instance().LoadSettingData();
    // The screen is built anew from the record just loaded, so its sliders cannot be showing
    // values left over from the first one.
    setting = Open();
    EXPECT_FLOAT_EQ(setting->m_SliderOfBGMVol->value(), 0.25f);
    EXPECT_FLOAT_EQ(setting->m_SliderOfSFXVol->value(), 0.5f);
}

TEST_F(SettingScreenTest, AStoredRecordWithVolumesOutOfRangeIsClampedWithALogLine) {
    // The capture has to exist before the load, as the warnings are written while the record is
    // read.
    engine::LogCapture log;
    // 7.5 is pulled down to 1 and -2 up to 0. VIB is valid and must come through unchanged, so one
    // bad field does not discard the record.
    stored->SavePreference("SettingData", R"({"BGM_VOLUMN": 7.5, "SFX_VOLUMN": -2, "VIB": false})");
    DataManager::Instance().LoadSettingData();
    EXPECT_FLOAT_EQ(Settings().BGM_VOLUMN, 1.0f);
    EXPECT_FLOAT_EQ(Settings().SFX_VOLUMN, 0.0f);
    EXPECT_FALSE(Settings().VIB) << "the rest of the record is kept";
    int warnings = 0;
    for (const engine::LogLine& line : log.lines())
        warnings += line.m_Text.find("is out of range") != std::string::npos;
    // One warning for each volume out of range and none for VIB.
    EXPECT_EQ(warnings, 2);
}

TEST_F(SettingScreenTest, AnUnknownStoredLanguageFallsBackToTheDefaultWithALogLine) {
    engine::LogCapture log;
    PreferenceManager::Instance()->SaveString(kPREF_LOCALIZATION, "Klingon");
    // The language is worked out from the preference when asked, so the fallback shows without a
    // restart.
    EXPECT_EQ(LocalizationSettings::Instance()->GetCurrentLanguage(), "English");
    bool logged = false;
    for (const engine::LogLine& line : log.lines())
        logged |= line.m_Text.find("Klingon") != std::string::npos;
    EXPECT_TRUE(logged);
    // A known language takes effect straight after, so the earlier fallback was not held on to.
    PreferenceManager::Instance()->SaveString(kPREF_LOCALIZATION, "Korean");
    EXPECT_EQ(LocalizationSettings::Instance()->GetCurrentLanguage(), "Korean");
}

TEST_F(SettingScreenTest, AccountControlsFollowTheLoginType) {
    struct Case {
        kLOGIN_TYPE type;
        bool linkLit, restoreLit;
        kSFX linkSound, restoreSound;
    } cases[] = {
        {kLOGIN_TYPE::Guest, true, false, kSFX::CONFIRM, kSFX::LOCK},
        {kLOGIN_TYPE::PlayGames, false, true, kSFX::LOCK, kSFX::CONFIRM},
        // Before sign-in the link control is dimmed but still opens the link screen.
        {kLOGIN_TYPE::None, false, false, kSFX::CONFIRM, kSFX::LOCK},
    };
    for (const Case& c : cases) {
        // The login type is set before the screen opens, because the colours are looked at without
        // touching anything first.
        Settings().LOGIN_TYPE = c.type;
        UISetting* setting = Open();
        ASSERT_NE(setting, nullptr);
        const auto lit = [](engine::ui::Sprite* s) { return s->color() == UISetting::kBUTTON_ON; };
        EXPECT_EQ(lit(setting->m_SpriteOfAosAccountLink), c.linkLit) << engine::enumName(c.type);
        EXPECT_EQ(lit(setting->m_SpriteOfAosRestoreAccount), c.restoreLit) << engine::enumName(c.type);
        // The sound tells whether the touch was accepted: CONFIRM for an open control and LOCK for
        // a closed one.
        setting->OnTouchAccountLink();
        EXPECT_EQ(effects.back(), c.linkSound) << engine::enumName(c.type);
        setting->OnTouchRestoreAccount();
        EXPECT_EQ(effects.back(), c.restoreSound) << engine::enumName(c.type);
        gm().Clear(nullptr);
        // The cleared screen gets two steps to go away, so the next case finds its own screen and
        // not this one.
        game->step(2);
    }
}

TEST_F(SettingScreenTest, PersonalAdsAskBeforeTurningOnAndDoNotSellAsksBeforeItsPage) {
    UISetting* setting = Open();
    setting->OnTouchPrivacy();
    EXPECT_TRUE(Active(setting->m_RootOfPrivacy));
    // Text 10053 belongs to the off state and 10054 to the on state, so the label has to change
    // along with the switch.
    EXPECT_EQ(setting->m_LabelOfPersonalAd->text(), TextManager::Instance()->GetBundleText(10053));

    setting->OnTouchPersonalAd();
    UIPopUp* ask = OpenPopup();
    ASSERT_NE(ask, nullptr) << "turning on asks first";
    // Until the question is answered the stored value must stay off, or closing the game at this
    // point would count as consent.
    EXPECT_FALSE(Kept().IS_PERSONAL_AD);
    // Button 1 is the yes in these questions.
    Press(ask, 1);
    game->step(1);
    EXPECT_TRUE(Kept().IS_PERSONAL_AD);
    EXPECT_TRUE(ads.hasUserConsent()) << "the ad network asks for personalised ads";
    EXPECT_TRUE(Active(setting->m_RootOfActivePersonalAd));
    EXPECT_EQ(setting->m_LabelOfPersonalAd->text(), TextManager::Instance()->GetBundleText(10054));

    setting->OnTouchPersonalAd();
    EXPECT_EQ(OpenPopup(), nullptr) << "turning off does not ask";
    // Switching off takes effect within the touch, in the stored record and in the ad network
    // alike.
    EXPECT_FALSE(Kept().IS_PERSONAL_AD);
    EXPECT_FALSE(ads.hasUserConsent());

    // This is a reference to the platform's own list, so pages opened later show up in it without
    // asking again.
    const auto& opened = game->platform().openedUrls();
    setting->OnTouchDoNotSell();
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_TRUE(opened.empty()) << "nothing opens before the answer";
    Press(OpenPopup(), 1);
    game->step(1);
    // The yes both records the choice and opens the page.
    EXPECT_TRUE(Kept().IS_DO_NOT_SELL);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), "https://example.invalid/other/ccpa_eng.php");
    // This one opens its page at once, with no question before it.
    setting->OnTouchToS();
    EXPECT_EQ(opened.back(), "https://example.invalid/other/privacy_eng.php");

    EXPECT_FALSE(UISetting::OpenLink("javascript:alert(1)"));
    EXPECT_FALSE(UISetting::OpenLink("file:///etc/passwd"));
    // The two entries are the pages opened above; the refused links added none.
    EXPECT_EQ(opened.size(), 2u) << "refused links never reach the platform";
}

TEST_F(SettingScreenTest, AFailedResetRequestChangesNothing) {
    UISetting* setting = Open();
    // This is a copy on purpose: a reference would follow the live record and the comparison below
    // could not fail.
    const StoryData before = *DataManager::Instance().UserStoryData();
    setting->OnTouchReset();
    Press(OpenPopup(), 1);
    game->step(1);
    ASSERT_EQ(functions.m_Calls.back().m_Name, "story");
    EXPECT_EQ(LastRequest()["API_TYPE"], 7);
    Fail();
    // The popup is answered but the request failed, so the screen must not close on the yes alone.
    EXPECT_EQ(gm().GetObject<UISetting>(), setting) << "the screen stays open";
    const StoryData& after = *DataManager::Instance().UserStoryData();
    EXPECT_EQ(after.ROUND, before.ROUND);
    EXPECT_EQ(after.SCENE_NUMBER, before.SCENE_NUMBER);

    // Answered: the new round arrives and the screen closes.
    setting->OnTouchReset();
    Press(OpenPopup(), 1);
    game->step(1);
    Answer(R"({"STORY": {"ROUND": 2, "SCENE_NUMBER": 0}})");
    EXPECT_EQ(DataManager::Instance().UserStoryData()->ROUND, 2);
    EXPECT_EQ(gm().GetObject<UISetting>(), nullptr);
}

TEST_F(SettingScreenTest, ResetWhilePlayingAStoryIsLocked) {
    // The link is replaced before the screen opens, as the reset button already shows its dimmed
    // colour on opening.
    LobbyLinks::Get().m_IsPlayingStory = [] { return true; };
    UISetting* setting = Open();
    EXPECT_EQ(setting->m_SpriteOfResetButton->color(), UISetting::kBUTTON_SPRITE_OFF);
    setting->OnTouchReset();
    EXPECT_EQ(effects.back(), kSFX::LOCK);
    // The touch stops before the question, so there is no popup to confirm and no request.
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_TRUE(functions.m_Calls.empty());
}

TEST_F(SettingScreenTest, DeletionAsksTwiceAndAServerRefusalKeepsTheAccount) {
    Settings().LOGIN_TYPE = kLOGIN_TYPE::Guest;
    UISetting* setting = Open();
    setting->OnTouchDropAccount();
    // The first yes leads only to a second question with a text of its own; the request goes out
    // after the second yes.
    Press(OpenPopup(), 1);
    game->step(1);
    EXPECT_TRUE(functions.m_Calls.empty()) << "the first yes only asks again";
    UIPopUp* again = OpenPopup();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_LabelText->text(), TextManager::Instance()->GetLocalText(UISetting::kTEXT_DROP_AGAIN));
    Press(again, 1);
    game->step(1);
    // Exactly one call: the two confirmations together must not send the deletion twice.
    ASSERT_EQ(functions.m_Calls.size(), 1u);
    EXPECT_EQ(functions.m_Calls[0].m_Name, "storyCheat");
    EXPECT_EQ(LastRequest()["API_TYPE"], 0);

    // The server refuses: nothing is signed out, and the player is told.
    Answer(R"({"ERROR": {"CODE": 1002, "INDEX": 0}})");
    // An answer did arrive, but it carries an error, so the login type stays Guest and the game
    // does not restart.
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(Kept().LOGIN_TYPE, kLOGIN_TYPE::Guest);
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_EQ(OpenPopup()->m_LabelText->text(),
              TextManager::Instance()->GetLocalText(UISetting::kTEXT_DROP_FAILED));
    // The failure message is closed first, otherwise the next OpenPopup could find it in place of
    // the new question.
    Press(OpenPopup(), 0);
    game->step(1);

    // Deleted: signed out, login type None, and the game restarts.
    setting->OnTouchDropAccount();
    Press(OpenPopup(), 1);
    game->step(1);
    Press(OpenPopup(), 1);
    game->step(1);
    Answer(R"({"RESULT": 1})");
    EXPECT_EQ(restarts, 1);
    // The login type is read from the stored record, since the restarted game starts from that and
    // must not find the deleted account's type.
    EXPECT_EQ(Kept().LOGIN_TYPE, kLOGIN_TYPE::None);
}

TEST_F(SettingScreenTest, TheLanguagePopupRestartsOnlyForAnotherLanguage) {
    // Korean is stored before the popup opens, because the popup marks the language in use as it
    // builds its slots.
    PreferenceManager::Instance()->SaveString(kPREF_LOCALIZATION, "Korean");
    // Push is on so that the last check can see the subscription being renewed.
    Settings().PUSH = true;
    gm().Push<UILanguagePopup>(Constants::kPATH_UI_LANGUAGE_POPUP);
    game->step(1);
    UILanguagePopup* popup = gm().GetObject<UILanguagePopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->m_ListOfBtnLanguageSlot.size(), 3u) << "the main list, then the second list";
    UILanguageSlot* korean = popup->m_ListOfBtnLanguageSlot[0];
    UILanguageSlot* english = popup->m_ListOfBtnLanguageSlot[1];
    EXPECT_EQ(popup->m_ListOfBtnLanguageSlot[2]->Language(), "Malay");
    EXPECT_TRUE(korean->IsSelected());
    // The object's name is its sort key, so "0" puts the current language at the head.
    EXPECT_EQ(korean->gameObject().name(), "0") << "the language in use sorts first";
    EXPECT_EQ(korean->m_SpriteOfBtnBG->spriteName(), UILanguageSlot::kSPRITE_SELECTED);

    // The current one again: nothing changes and the popup stays.
    korean->OnTouchLanguage();
    popup->OnTouchConfirm();
    // Confirming the language in use is not a change, so it neither restarts the game nor closes
    // the popup.
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(gm().GetObject<UILanguagePopup>(), popup);

    // Another, then the current one: no slot is highlighted, and confirming changes nothing.
    english->OnTouchLanguage();
    EXPECT_TRUE(english->IsSelected());
    EXPECT_FALSE(korean->IsSelected());
    // Goes back to the current language by calling the popup directly, without a touch on the
    // Korean slot.
    popup->SelectLanguage("Korean");
    EXPECT_FALSE(english->IsSelected());
    EXPECT_FALSE(korean->IsSelected());
    popup->OnTouchConfirm();
    EXPECT_EQ(restarts, 0);

    english->OnTouchLanguage();
    popup->OnTouchConfirm();
    // The count goes from 0 to 1 only here, so the two earlier confirms did not restart the game
    // late.
    EXPECT_EQ(restarts, 1);
    // The new language is already in place when the restart is asked for, so the next start reads
    // English.
    EXPECT_EQ(LocalizationSettings::Instance()->GetCurrentLanguage(), "English");
    EXPECT_TRUE(BackendManager::Instance()->IsPush()) << "subscribed again for the new language";
}

}  // namespace
