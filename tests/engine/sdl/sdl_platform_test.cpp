/*
 * Feeds hand-made SDL events to SdlPlatform and checks the engine events that come out. Most
 * fixture tests go through feed, which calls translate directly and collects the results in one
 * PlatformEvents, while the quit test uses the real SDL queue and pollEvents. The platform
 * remembers held buttons, finger ids and focus between events, so the order inside a feed list
 * matters. The tests without the fixture cover the headless choice, language names and the link
 * filter.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/sdl/sdl_platform.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// A hidden window on SDL's dummy video driver: real SDL event handling without any display.
class SdlPlatformTest : public ::testing::Test {
protected:
    // The driver variable must be set before create, because SDL reads it when its video part
    // starts. The 400 by 800 size is the base for the positions expected below. If the last
    // assertion fails, GoogleTest skips the test body, so no test uses a null platform.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlSettings settings;
        settings.m_Width = 400;
        settings.m_Height = 800;
        settings.m_Hidden = true;
        m_Platform = SdlPlatform::create(settings);
        ASSERT_TRUE(m_Platform);
    }

    // All events share one output, so a test can check both the order of the results and that an
    // ignored event added nothing.
    PlatformEvents feed(std::initializer_list<SDL_Event> events) {
        PlatformEvents out;
        for (const auto& e : events) {
            m_Platform->translate(e, out);
        }
        return out;
    }

    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        // Marks a real mouse; SDL gives mouse events made from touches the id SDL_TOUCH_MOUSEID
        // instead.
        e.button.which = 0;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
    // The touch id 7 only has to differ from SDL_MOUSE_TOUCHID.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    std::unique_ptr<SdlPlatform> m_Platform;
};

}  // namespace

TEST_F(SdlPlatformTest, MouseIsTouchZeroWithTheOriginAtTheBottomLeft) {
    EXPECT_EQ(m_Platform->screenSize().m_Width, 400);
    EXPECT_EQ(m_Platform->screenSize().m_Height, 800);
    // SDL counts y from the top and the engine from the bottom, so 700 becomes 800 - 700 = 100,
    // 650 becomes 150 and 600 becomes 200, while x stays. Of the five events, the motion without a
    // press and the right button give nothing, which leaves three.
    auto out = feed({mouseMotion(5, 5),  // no button held: not a touch
                     mouseButton(SDL_MOUSEBUTTONDOWN, 10, 700), mouseMotion(20, 650),
                     mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
                     mouseButton(SDL_MOUSEBUTTONUP, 30, 600)});
    ASSERT_EQ(out.m_Input.size(), 3u);
    EXPECT_EQ(out.m_Input[0].m_Kind, InputEventKind::TouchBegan);
    EXPECT_EQ(out.m_Input[0].m_TouchId, 0);
    EXPECT_EQ(out.m_Input[0].m_Position, (Vec2{10, 100}));
    EXPECT_EQ(out.m_Input[1].m_Kind, InputEventKind::TouchMoved);
    EXPECT_EQ(out.m_Input[1].m_Position, (Vec2{20, 150}));
    EXPECT_EQ(out.m_Input[2].m_Kind, InputEventKind::TouchEnded);
    EXPECT_EQ(out.m_Input[2].m_Position, (Vec2{30, 200}));
}

TEST_F(SdlPlatformTest, MouseEventsMadeFromTouchesAreNotCountedTwice) {
    // SDL can make mouse events from touches and touches from the mouse. Each kind carries a
    // special id, and both must be dropped or one press would arrive twice.
    SDL_Event synthetic = mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event fromMouse = finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_TRUE(feed({synthetic, fromMouse}).m_Input.empty());
}

TEST_F(SdlPlatformTest, FingersGetTheirOwnIdsFromOneAndReuseFreedOnes) {
    // Fractions are scaled to the window and then y is flipped: (0.25, 0.25) gives x = 0.25 * 400
    // = 100 and y = 800 - 0.25 * 800 = 600. Fingers 100 and 200 get ids 1 and 2, as 0 belongs to
    // the mouse. Lifting finger 100 frees id 1, which finger 300 then takes.
    auto out = feed({finger(SDL_FINGERDOWN, 100, 0.25f, 0.25f), finger(SDL_FINGERDOWN, 200, 0.5f, 1.0f),
                     finger(SDL_FINGERMOTION, 100, 0.5f, 0.5f), finger(SDL_FINGERUP, 100, 0.5f, 0.5f),
                     finger(SDL_FINGERDOWN, 300, 0, 0), finger(SDL_FINGERMOTION, 999, 0, 0)});
    ASSERT_EQ(out.m_Input.size(), 5u);
    EXPECT_EQ(out.m_Input[0].m_TouchId, 1);
    EXPECT_EQ(out.m_Input[0].m_Position, (Vec2{100, 600}));
    EXPECT_EQ(out.m_Input[1].m_TouchId, 2);
    EXPECT_EQ(out.m_Input[1].m_Position, (Vec2{200, 0}));
    EXPECT_EQ(out.m_Input[2].m_Kind, InputEventKind::TouchMoved);
    EXPECT_EQ(out.m_Input[3].m_Kind, InputEventKind::TouchEnded);
    EXPECT_EQ(out.m_Input[3].m_TouchId, 1);
    EXPECT_EQ(out.m_Input[4].m_TouchId, 1);  // the freed id comes back; the unknown finger is ignored
}

TEST_F(SdlPlatformTest, EscapeAndAndroidBackAreTheBackKeyOncePerPress) {
    // The second Escape is an automatic repeat of a held key and the letter is no back key, so two
    // of the four presses count.
    auto out = feed({key(SDLK_ESCAPE), key(SDLK_ESCAPE, true), key(SDLK_AC_BACK), key(SDLK_a)});
    ASSERT_EQ(out.m_Input.size(), 2u);
    EXPECT_EQ(out.m_Input[0].m_Kind, InputEventKind::BackKey);
    EXPECT_EQ(out.m_Input[1].m_Kind, InputEventKind::BackKey);
}

TEST_F(SdlPlatformTest, TextAndImeComposition) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "한", sizeof(text.text.text));
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    SDL_strlcpy(editing.edit.text, "ㅎ", sizeof(editing.edit.text));
    // The cursor comes out unchanged as 1, although the single character takes three bytes in
    // UTF-8.
    editing.edit.start = 1;
    auto out = feed({editing, text});
    ASSERT_EQ(out.m_Input.size(), 2u);
    EXPECT_EQ(out.m_Input[0].m_Kind, InputEventKind::Composition);
    EXPECT_EQ(out.m_Input[0].m_Text, "ㅎ");
    EXPECT_EQ(out.m_Input[0].m_Cursor, 1);
    EXPECT_EQ(out.m_Input[1].m_Kind, InputEventKind::Text);
    EXPECT_EQ(out.m_Input[1].m_Text, "한");
    m_Platform->startTextInput();
    EXPECT_TRUE(SDL_IsTextInputActive());
    m_Platform->stopTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlPlatformTest, FocusChangesAreReportedOnceAndCancelAHeldPress) {
    // The press gives TouchBegan, and losing focus turns it into TouchCancelled. The second loss
    // changes nothing and is not reported again. The final release finds no held press, so only
    // two input events remain.
    auto out = feed({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), window(SDL_WINDOWEVENT_FOCUS_LOST),
                     window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED),
                     mouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
    EXPECT_EQ(out.m_FocusChanges, (std::vector<bool>{false, true}));
    ASSERT_EQ(out.m_Input.size(), 2u);
    EXPECT_EQ(out.m_Input[1].m_Kind, InputEventKind::TouchCancelled);  // the later release is not a tap
}

TEST_F(SdlPlatformTest, QuitEventRequestsQuitThroughPolling) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Goes through SDL's own queue, so this covers pollEvents, which feed bypasses.
    SDL_PushEvent(&quit);
    PlatformEvents out;
    m_Platform->pollEvents(out);
    EXPECT_TRUE(out.m_QuitRequested);
}

TEST_F(SdlPlatformTest, ClockRunsForwardAndDeviceFactsAreFilled) {
    double a = m_Platform->now();
    m_Platform->endFrame();
    // The comparison is strict: the clock must have moved on across endFrame, not merely stayed
    // level.
    EXPECT_GT(m_Platform->now(), a);
    auto info = m_Platform->deviceInfo();
    EXPECT_FALSE(info.m_SystemLanguage.empty());
    EXPECT_EQ(info.m_PlatformName, "LinuxPlayer");
    EXPECT_TRUE(m_Platform->hasWindow());
    EXPECT_NE(m_Platform->window(), nullptr);
}

TEST(SdlPlatformChoice, ForcedHeadlessNeverOpensAWindow) {
    auto platform = choosePlatform(true);
    ASSERT_TRUE(platform);
    EXPECT_FALSE(platform->hasWindow());
}

TEST(SdlPlatformNames, LanguagesAndCultures) {
    struct Case {
        const char* language;
        const char* country;
        const char* name;
        const char* culture;
    };
    // The language code is matched without regard to case, and an empty country leaves out the
    // brackets. For zh the country decides between the two scripts. An unknown language still
    // shows its country code, as in "Unknown (ZZ)".
    const Case cases[] = {
        {"ko", "KR", "Korean", "Korean (South Korea)"},
        {"en", "US", "English", "English (United States)"},
        {"EN", "", "English", "English"},
        {"ms", "MY", "Malay", "Malay (Malaysia)"},
        {"zh", "TW", "ChineseTraditional", "Chinese (Traditional)"},
        {"zh", "CN", "ChineseSimplified", "Chinese (Simplified)"},
        {"xx", "ZZ", "Unknown", "Unknown (ZZ)"},
    };
    for (const auto& c : cases) {
        auto names = languageNames(c.language, c.country);
        EXPECT_EQ(names.m_Language, c.name) << c.language;
        EXPECT_EQ(names.m_Culture, c.culture) << c.language;
    }
}

TEST(SdlPlatformLinks, OnlyWebAndMailLinksAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The scheme is compared without regard to case. A good scheme is not enough: the link with a
    // line break inside is refused, as are text without a scheme and the empty string.
    const Case cases[] = {
        {"https://example.org/notice", true}, {"HTTP://example.org", true},
        {"mailto:help@example.org", true},    {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},       {"--help", false},
        {"https://example.org/\nrm", false},  {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isOpenableUrl(c.url), c.openable) << c.url;
    }
}
