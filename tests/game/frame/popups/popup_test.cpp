/*
 * Drives popups, toasts, the fade, the network overlay and a touch blocker inside a headless game,
 * then checks callbacks, pool counts, sounds and visibility. The fixture tags a UI root,
 * initializes the shared managers with it, and fills the pools; tests then obtain objects through
 * the popup manager, the pool or a push on the game manager. Input comes from back presses, button
 * clicks and raised events, and time is advanced by stepping frames, where the expected numbers
 * fit sixty frames a second. Toast counters are static, so setup resets them before each test.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/testing/headless_game.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_base_network_progress.h"
#include "game/frame/popups/ui_fade.h"
#include "game/frame/popups/ui_popup.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/common/common_templates.h"
#include "game/services/backend_manager.h"
#include "game/services/sound_manager.h"
#include "game/tables/constants.h"

namespace {

// The game is declared before the log capture, so it is built first and destroyed last.
struct PopupTest : ::testing::Test {
    engine::HeadlessGame game;
    engine::LogCapture capture;
    // The effects asked for, in order: with no clips in the package each first request logs its miss.
    std::vector<std::string> sounds() const {
        std::vector<std::string> names;
        // The tail of this prefix has to match the effect root path given in SetUp. If only one of
        // them changes, no line matches and the list comes back empty.
        const std::string miss = "Not exist sound : Sounds/SFX/";
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. The text after the prefix is the effect name, such as CONFIRM.
        for (const auto& line : capture.lines())
            if (line.m_Text.rfind(miss, 0) == 0)
                names.push_back(line.m_Text.substr(miss.size()));
        return names;
    }
    void SetUp() override {
        // The root exists and carries its tag before either manager is initialized with that tag.
        auto* root = engine::GameObject::create("UIRoot");
        root->setTag("UIRoot");
        GameManager::Instance()->Initialization(kTAG::UIRoot, 720, 1280, ScreenOrientation::Portrait);
        PoolManager::Instance()->Initialization(kTAG::UIRoot);
        // Templates are registered before the pools, because the pools are created from resource
        // paths.
        RegisterCommonTemplates();
        PoolManager::Instance()->Create<UIPopUp>(Constants::kPATH_UI_POPUP, 1);
        PoolManager::Instance()->Create<UIToast>(Constants::kPATH_UI_TOAST, 1);
        PopupManager::Instance()->SetBtnSFX("CONFIRM", "CANCEL");
        PopupManager::Instance()->SetShowSFX("TOASTSTING");
        auto* speaker = engine::GameObject::create("AudioSourceForEffect");
        speaker->setTag("AudioSourceForEffect");
        speaker->addComponent<engine::AudioSource>();
        SoundManager::Instance()->SetAudioSourceForEffectTag(kTAG::AudioSourceForEffect);
        SoundManager::Instance()->SetEffectRootPath("Sounds/SFX/");
        // These are static and outlive a single test. A toast that one test leaves unfinished
        // would otherwise shift the depths and counts of the next.
        UIToast::m_Count = UIToast::m_DisposeCount = 0;
        UIToast::m_HasDepth = false;
    }
    // Runs before the fixture's members are destroyed, so the sound manager is disposed while the
    // game still exists.
    void TearDown() override {
        SoundManager::Instance()->DisposeObject();
        engine::Resources::clearTemplates();
    }
    // A failed ASSERT leaves only this helper, not the calling test. The test carries on with the
    // button unpressed, so its later expectations are likely to fail too.
    static void Press(UIPopUp* popup, size_t index) {
        ASSERT_LT(index, popup->m_ButtonList.size());
        popup->m_ButtonList[index]->m_Button->click();
    }
};

// With a single button, back counts as confirm: the counter reaches 1 without a click. The second
// round uses the button itself and reaches 2 on the same instance.
TEST_F(PopupTest, OneButtonPopupConfirmsWithButtonOrBackAndReturnsToThePool) {
    int confirmed = 0;
    UIPopUp* popup = PopupManager::Instance()->ShowPopup("Hello", false, [&] { ++confirmed; });
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->m_ButtonList.size(), 1u);
    EXPECT_TRUE(GameManager::Instance()->IsActivePopup());
    EXPECT_FALSE(GameManager::Instance()->HasKey<UIPopUp>()) << "generic popups are not registered";
    game.pressBack();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(GameManager::Instance()->IsActivePopup());
    // The show effect comes first and the confirm effect second; the absence of CANCEL shows that
    // back took the confirm path.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"TOASTSTING", "CONFIRM"}));

    UIPopUp* again = PopupManager::Instance()->ShowPopup("Again", false, [&] { ++confirmed; });
    EXPECT_EQ(again, popup) << "the pooled instance is reused";
    Press(again, 0);
    EXPECT_EQ(confirmed, 2);
    // Setup created one popup, so exactly one idle instance after two rounds means that none was
    // added or lost.
    EXPECT_EQ(PoolManager::Instance()->IdleCount<UIPopUp>(), 1u);
    EXPECT_GE(PoolManager::Instance()->IdleCount<UIPopUpButton>(), 1u);
}

// The second argument locks the popup against back, while its own button still closes it even with
// a null callback.
TEST_F(PopupTest, LockedPopupIgnoresTheBackKey) {
    UIPopUp* popup = PopupManager::Instance()->ShowLocalPopup(10000, true, nullptr);
    game.pressBack();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    Press(popup, 0);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // The instance goes back to the pool, so a lock left set would carry over to the next popup
    // that reuses it.
    EXPECT_FALSE(popup->m_IsDontEscapeEvent);
}

TEST_F(PopupTest, YesNoAndExitPopupsWithTheBackKey) {
    struct Case {
        const char* m_Name;
        bool m_Exit;
        int m_Button;  // -1 = back key
        int m_Confirm, m_Cancel;
    };
    // Button 0 is the left one and cancels, button 1 is the right one and confirms, and back has
    // the same result as cancel.
    const Case cases[] = {
        {"yes/no, back", false, -1, 0, 1}, {"yes/no, left", false, 0, 0, 1},
        {"yes/no, right", false, 1, 1, 0}, {"exit, back", true, -1, 0, 1},
        {"exit, right", true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        int confirm = 0, cancel = 0;
        bool backInPoolWhenExitRan = false;
        UIPopUp* popup = nullptr;
        if (c.m_Exit) {
            popup = PopupManager::Instance()->ShowExitYesNoPopup(
                1035,
                [&] {
                    ++confirm;
                    // The pool holds one popup in this test, so an idle count of 1 inside the
                    // callback means that the popup was returned before the callback ran.
                    backInPoolWhenExitRan = PoolManager::Instance()->IdleCount<UIPopUp>() == 1;
                },
                [&] { ++cancel; });
        } else {
            popup = PopupManager::Instance()->ShowYesNoPopup(
                1035, [&] { ++confirm; }, [&] { ++cancel; });
        }
        ASSERT_NE(popup, nullptr) << c.m_Name;
        ASSERT_EQ(popup->m_ButtonList.size(), 2u) << c.m_Name;
        if (c.m_Button < 0)
            game.pressBack();
        else
            Press(popup, static_cast<size_t>(c.m_Button));
        EXPECT_EQ(confirm, c.m_Confirm) << c.m_Name;
        EXPECT_EQ(cancel, c.m_Cancel) << c.m_Name;
        // A popup left open here would receive the back press of the next row, since back goes to
        // the oldest one.
        EXPECT_FALSE(GameManager::Instance()->IsActivePopup()) << c.m_Name;
        // The flag is set only by the exit popup's confirm callback, so rows that cancel have
        // nothing to check.
        if (c.m_Exit && c.m_Confirm) {
            EXPECT_TRUE(backInPoolWhenExitRan) << "the exit action runs after the popup went back";
        }
    }
}

TEST_F(PopupTest, BackGoesToTheOldestOfTwoPopups) {
    int first = 0, second = 0;
    UIPopUp* a = PopupManager::Instance()->ShowPopup("first", false, [&] { ++first; });
    UIPopUp* b = PopupManager::Instance()->ShowPopup("second", false, [&] { ++second; });
    // Setup pooled one popup, so showing a second while the first is open must yield another
    // instance.
    ASSERT_NE(a, b);
    game.pressBack();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    Press(b, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(GameManager::Instance()->IsActivePopup());
}

TEST_F(PopupTest, ToastDepthsStackAndResetOnceAllFinished) {
    UIToast* a = PoolManager::Instance()->Pop<UIToast>();
    UIToast* b = PoolManager::Instance()->Pop<UIToast>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->Show("one", nullptr, 0);
    b->Show("two", nullptr, 0);
    // Read after both shows, this is the common base: the first toast sits one above it and the
    // second two above.
    int base = UIToast::m_Depth;
    EXPECT_EQ(a->m_RootOfPanel->depth(), base + 1);
    EXPECT_EQ(b->m_RootOfPanel->depth(), base + 2);
    a->EndCallback();
    // One toast of two has ended, yet the count stays at 2. It drops to 0 only with the last one,
    // so depths are not handed out again while a toast is still up.
    EXPECT_EQ(UIToast::m_Count, 2);
    b->EndCallback();
    EXPECT_EQ(UIToast::m_Count, 0);
    UIToast* c = PoolManager::Instance()->Pop<UIToast>();
    c->Show("three", nullptr, 0);
    EXPECT_EQ(c->m_RootOfPanel->depth(), base + 1);
    EXPECT_EQ(c->m_LabelText->text(), "three");
}

// Half a second is 30 frames. After 29 nothing has happened, and after 31 the callback has run
// once and the panel is visible, which leaves a frame of slack on each side.
TEST_F(PopupTest, DelayedToastShowsItsPanelAfterTheDelay) {
    UIToast* toast = PoolManager::Instance()->Pop<UIToast>();
    int called = 0;
    toast->Show(
        "later", [&] { ++called; }, 0.5f);
    EXPECT_FALSE(toast->m_RootOfPanel->gameObject().activeSelf());
    game.step(29);
    EXPECT_EQ(called, 0);
    game.step(2);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(toast->m_RootOfPanel->gameObject().activeSelf());
}

TEST_F(PopupTest, FadePopsItselfAfterOneAndAHalfSeconds) {
    bool done = false;
    GameManager::Instance()->Push<UIFade>(Constants::kPATH_UI_FADE, [&] { done = true; });
    UIFade* fade = GameManager::Instance()->GetObject<UIFade>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->m_SpriteBG->alpha(), 0);
    game.step(60);
    // One and a half seconds is 90 frames, so 60 frames give an alpha of about 0.667. The
    // tolerance of 0.03 covers nearly three frames.
    EXPECT_NEAR(fade->m_SpriteBG->alpha(), 60.0f / 90.0f, 0.03f);
    EXPECT_FALSE(done);
    // Frame 91 lies past the end. From here the test asks the manager and no longer touches the
    // fade pointer, as the object has been popped.
    game.step(31);
    EXPECT_TRUE(done);
    EXPECT_FALSE(GameManager::Instance()->HasKey<UIFade>());
}

TEST_F(PopupTest, NetworkOverlayBlocksBackAndShowsTheSpinnerLate) {
    GameManager* gm = GameManager::Instance();
    gm->Push<UINetworkProgress>(Constants::kPATH_UI_NETWORK_PROGRESS);
    UINetworkProgress* progress = gm->GetObject<UINetworkProgress>();
    ASSERT_NE(progress, nullptr);
    // The overlay stays registered while hidden, which is why GetObject could find it although it
    // is not active.
    EXPECT_FALSE(gm->IsActive<UINetworkProgress>()) << "hidden at once";
    int cancelled = 0;
    PopupManager::Instance()->ShowYesNoPopup("Quit?", nullptr, [&] { ++cancelled; });
    BackendManager::OnConnect.raise(true);
    EXPECT_TRUE(gm->IsActive<UINetworkProgress>());
    // The overlay is active at once, but its spinner root is still off; it appears within the nine
    // frames stepped below, about 0.15 s.
    EXPECT_FALSE(progress->m_Root->activeSelf());
    EXPECT_FALSE(gm->IsTop<UINetworkProgress>());
    // The overlay swallows this press although it does not count as top. The same press reaches
    // the popup once the overlay is hidden.
    game.pressBack();
    EXPECT_EQ(cancelled, 0);
    game.step(9);
    EXPECT_TRUE(progress->m_Root->activeSelf());
    BackendManager::OnConnect.raise(false);
    EXPECT_FALSE(gm->IsActive<UINetworkProgress>());
    game.pressBack();
    EXPECT_EQ(cancelled, 1);
    gm->Pop<UINetworkProgress>();
    // The event is static, so a handler left behind would outlive the overlay it belongs to.
    EXPECT_EQ(BackendManager::OnConnect.size(), 0u) << "disposal unsubscribes";
}

TEST_F(PopupTest, TouchBlockerPopsAfterItsDuration) {
    engine::Resources::registerTemplate("UI/Test/Ignore", [](engine::GameObject* parent) {
        auto* o = engine::GameObject::create("Ignore", parent);
        o->addComponent<UITouchIgnore>();
        return o;
    });
    // The callback sets the duration on the new instance. A quarter of a second is 15 frames, so
    // the blocker is still there after 14 and gone after 16.
    GameManager::Instance()->Push<UITouchIgnore>([](UITouchIgnore* t) { t->UpdateUI(0.25f); },
                                                 "UI/Test/Ignore");
    game.step(14);
    EXPECT_TRUE(GameManager::Instance()->HasKey<UITouchIgnore>());
    game.step(2);
    EXPECT_FALSE(GameManager::Instance()->HasKey<UITouchIgnore>());
}

}  // namespace
