// The age question and its picker, on the screen stack, with the answers they store.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "game/screens/privacy/privacy_screens.h"
#include "game/screens/privacy/ui_age_popup.h"
#include "game/screens/privacy/ui_privacy_popup.h"
#include "tests/game/screens/lobby/screen_fixture.h"

namespace {

// Drives the age question through the screen stack and compares the stored settings with the
// answers given. SetUp registers the screen templates once the base fixture is up and blanks the
// shared SettingData, so answers from an earlier test do not leak in. A test then opens the popup,
// picks an age through the picker or leaves it out, and continues. The game is stepped after a
// push before the stack is asked for the new screen.
struct PrivacyPopupTest : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        PrivacyScreens::RegisterTemplates();
        DataManager::Instance().GetSettingData() = SettingData{};
    }
    UIPrivacyPopup* Open() {
        gm().Push<UIPrivacyPopup>(Constants::kPATH_UI_PRIVACY_POPUP);
        game->step(1);
        return gm().GetObject<UIPrivacyPopup>();
    }
    // The age picked as a player would: the age line opens the picker, the slot closes it.
    void PickAge(UIPrivacyPopup* popup, int age) {
        popup->OnTouchAge();
        game->step(1);
        UIAgePopup* picker = gm().GetObject<UIAgePopup>();
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes
        // on with no age picked.
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->m_ListOfAgeSlot.size(), 99u);
        // The slots run in order from age 1, so age 16 sits at index 15, and an age outside 1 to
        // 99 would index past the list.
        picker->m_ListOfAgeSlot[static_cast<std::size_t>(age - 1)]->OnTouch();
        game->step(1);
        EXPECT_EQ(gm().GetObject<UIAgePopup>(), nullptr) << "the picker closes";
    }
    const SettingData& Settings() const { return DataManager::Instance().GetSettingData(); }
};

TEST_F(PrivacyPopupTest, TheAgeAndTheOptionDecidePersonalAds) {
    struct Case {
        int m_Age;
        bool m_Option;
        bool m_Personal;
    };
    // Age 15 with the option on still gives no personal ads, 16 is allowed them, and 30 shows that
    // age alone is not enough.
    for (const Case& c : {Case{15, true, false}, Case{16, true, true}, Case{30, false, false}}) {
        SCOPED_TRACE(c.m_Age);
        // Without this reset the IS_CHECK_POLICY saved by one case would satisfy the next.
        DataManager::Instance().GetSettingData() = SettingData{};
        UIPrivacyPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->m_RootOfCheckPersonalAd->activeSelf()) << "the option starts off";
        PickAge(popup, c.m_Age);
        EXPECT_EQ(popup->GetAge(), c.m_Age);
        if (c.m_Option)
            popup->OnTouchPersonalAd();
        popup->OnTouchContinue();
        game->step(1);
        EXPECT_EQ(gm().GetObject<UIPrivacyPopup>(), nullptr) << "answered, the popup closes";
        EXPECT_EQ(Settings().IS_PERSONAL_AD, c.m_Personal);
        EXPECT_EQ(Settings().IS_DO_NOT_SELL, !c.m_Personal);
        EXPECT_EQ(Settings().IS_AGE_RESTRICTED_USER, c.m_Age < 16);
        EXPECT_TRUE(Settings().IS_CHECK_POLICY);
    }
}

TEST_F(PrivacyPopupTest, WithoutAnAgeContinueOnlyAsksForIt) {
    UIPrivacyPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetAge(), -1) << "the label shows the hint, not a number";
    // Zero is a number but not an age the picker offers, so Continue has to treat it as
    // unanswered.
    popup->m_LabelOfAge->setText("0");
    popup->OnTouchPersonalAd();
    popup->OnTouchContinue();
    game->step(1);
    EXPECT_NE(gm().GetObject<UIPrivacyPopup>(), nullptr);
    EXPECT_FALSE(Settings().IS_CHECK_POLICY) << "nothing saved";
    EXPECT_FALSE(Settings().IS_PERSONAL_AD);
    UIToast* toast = engine::GameObject::findFirst<UIToast>(false);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->m_LabelText->text(),
              TextManager::Instance()->GetLocalText(UIPrivacyPopup::kTEXT_SELECT_AGE));
    popup->OnEscapeEvent();
    EXPECT_NE(gm().GetObject<UIPrivacyPopup>(), nullptr) << "the back key does not skip the question";
}

TEST_F(PrivacyPopupTest, ThePickerOpensAtTheAgeOrNearTheTop) {
    // -1 is what GetAge returns before an age is picked; the list then opens at 0.13, while age 51
    // lands halfway at 0.5.
    EXPECT_FLOAT_EQ(UIAgePopup::ScrollAmount(-1), 0.13f);
    EXPECT_FLOAT_EQ(UIAgePopup::ScrollAmount(51), 0.5f);
}

}  // namespace
