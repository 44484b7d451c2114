/*
 * Drives Input one frame at a time and checks what it reports for touches, the primary pointer,
 * the back key, text and fixed steps. Events come either from hand-written lists or from
 * ScriptedInput, whose scheduled frames are passed to beginFrame. A recurring rule is that events
 * too close together to be seen in one frame are spread over the following ones, so several tests
 * step on through frames without new input.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

using namespace engine;

namespace {

struct InputTest : ::testing::Test {
    Input input;
    ScriptedInput script;
    // Advances script and input together by one frame. Tests also call it with nothing new
    // scheduled, to let a pending release or key press come through.
    void frame() { input.beginFrame(script.takeFrame()); }
};

struct PhaseCase {
    const char* m_Name;
    // May be shorter than m_Phases; the missing frames are run without events.
    std::vector<std::vector<InputEvent>> m_Frames;
    std::vector<std::vector<TouchPhase>> m_Phases;  // touch phases seen in each frame
};

// Lets GoogleTest print the case name in failure messages. It is found by argument lookup, so it
// has to stay in the namespace of PhaseCase.
void PrintTo(const PhaseCase& c, std::ostream* os) {
    *os << c.m_Name;
}

class TouchPhaseTest : public ::testing::TestWithParam<PhaseCase> {};

InputEvent began(int id, float x = 0) {
    return InputEvent::touch(InputEventKind::TouchBegan, id, {x, 0});
}
InputEvent moved(int id, float x) {
    return InputEvent::touch(InputEventKind::TouchMoved, id, {x, 0});
}
InputEvent ended(int id, float x = 0) {
    return InputEvent::touch(InputEventKind::TouchEnded, id, {x, 0});
}
InputEvent cancelled(int id) {
    return InputEvent::touch(InputEventKind::TouchCancelled, id, {0, 0});
}

using P = TouchPhase;

TEST_P(TouchPhaseTest, EachFrameShowsOnePhasePerTouch) {
    const auto& c = GetParam();
    Input input;
    // Runs past the last events so that delayed phases are seen too. m_Phases is indexed without a
    // check, so a case must list phases for at least as many frames as it has events.
    size_t frames = std::max(c.m_Frames.size(), c.m_Phases.size());
    for (size_t f = 0; f < frames; ++f) {
        input.beginFrame(f < c.m_Frames.size() ? c.m_Frames[f] : std::vector<InputEvent>{});
        std::vector<TouchPhase> seen;
        for (auto& t : input.touches())
            seen.push_back(t.m_Phase);
        EXPECT_EQ(seen, c.m_Phases[f]) << c.m_Name << ", frame " << f;
    }
}

// Moves within one frame merge into one phase, but a begin and an end never do: two taps in one
// frame take four frames to play out. Touches are listed in order of arrival, not by id, as
// fingers 3 and 1 show. The names become test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TouchPhaseTest,
    ::testing::Values(PhaseCase{"press_hold_release",
                                {{began(0)}, {}, {ended(0)}},
                                {{P::Began}, {P::Stationary}, {P::Ended}, {}}},
                      PhaseCase{"tap_within_one_frame", {{began(0), ended(0)}}, {{P::Began}, {P::Ended}, {}}},
                      PhaseCase{"move",
                                {{began(0)}, {moved(0, 5), moved(0, 9)}, {}},
                                {{P::Began}, {P::Moved}, {P::Stationary}}},
                      PhaseCase{"move_in_begin_frame_stays_began",
                                {{began(0), moved(0, 5)}},
                                {{P::Began}, {P::Stationary}}},
                      PhaseCase{"cancel", {{began(0)}, {cancelled(0)}}, {{P::Began}, {P::Cancelled}, {}}},
                      PhaseCase{"two_fingers_in_order",
                                {{began(3), began(1)}, {ended(3)}},
                                {{P::Began, P::Began}, {P::Ended, P::Stationary}, {P::Stationary}}},
                      PhaseCase{"two_taps_in_one_frame",
                                {{began(0), ended(0), began(0), ended(0)}},
                                {{P::Began}, {P::Ended}, {P::Began}, {P::Ended}, {}}},
                      PhaseCase{"end_of_unknown_touch_ignored", {{ended(7)}}, {{}}}),
    [](const auto& info) { return std::string(info.param.m_Name); });

TEST_F(InputTest, PrimaryPointerFollowsTheFirstTouch) {
    script.touchDown(0, {10, 20});
    frame();
    EXPECT_TRUE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), (Vec2{10, 20}));
    script.touchDown(1, {300, 300});  // a second finger does not take the pointer
    script.touchMove(0, {15, 20});
    frame();
    EXPECT_FALSE(input.pointerDown());
    EXPECT_EQ(input.pointerPosition(), (Vec2{15, 20}));
    EXPECT_EQ(input.touches()[0].m_Delta, (Vec2{5, 0}));
    script.touchUp(0, {15, 20});
    frame();
    EXPECT_TRUE(input.pointerUp());
    // Finger 1 is still down here, but it does not inherit the pointer from the finger that was
    // lifted.
    EXPECT_FALSE(input.pointerHeld());
    frame();
    EXPECT_FALSE(input.pointerUp());
    EXPECT_EQ(input.pointerPosition(), (Vec2{15, 20})) << "the last position stays";
}

TEST_F(InputTest, ResetAxesSwallowsThePressInProgressOnly) {
    script.tap({1, 1});
    frame();
    ASSERT_TRUE(input.pointerDown());
    input.resetAxes();
    EXPECT_FALSE(input.pointerDown());
    EXPECT_FALSE(input.pointerHeld());
    // The tap's release arrives in this frame, after its press was swallowed.
    frame();
    EXPECT_FALSE(input.pointerUp()) << "the release of a swallowed press is not reported";
    EXPECT_EQ(input.touchCount(), 1u) << "touches are not affected";
    script.tap({2, 2});
    frame();
    EXPECT_TRUE(input.pointerDown()) << "the next press counts";
    frame();
    EXPECT_TRUE(input.pointerUp());
}

TEST_F(InputTest, ResetWithoutAPressChangesNothing) {
    // With no press to swallow, the reset must not linger and eat the tap that follows.
    input.resetAxes();
    script.tap({1, 1});
    frame();
    EXPECT_TRUE(input.pointerDown());
}

TEST_F(InputTest, BackKeyIsReportedOncePerPress) {
    script.back();
    script.back();
    frame();
    EXPECT_TRUE(input.backPressed());
    frame();
    EXPECT_TRUE(input.backPressed()) << "the second press of the same frame comes next frame";
    frame();
    EXPECT_FALSE(input.backPressed());
}

TEST_F(InputTest, TextAndCompositionArriveInOrderForOneFrame) {
    script.compose("\xE3\x85\x8E", 1);
    script.compose("\xED\x95\x9C", 1);
    // Has the same bytes as the composition before it, so only the m_Composition flag tells the
    // final text from the preview.
    script.text("\xED\x95\x9C");
    frame();
    ASSERT_EQ(input.text().size(), 3u);
    EXPECT_TRUE(input.text()[0].m_Composition);
    EXPECT_FALSE(input.text()[2].m_Composition);
    EXPECT_EQ(input.text()[2].m_Text, "\xED\x95\x9C");
    frame();
    EXPECT_TRUE(input.text().empty());
}

TEST_F(InputTest, ReleaseCountsOnlyInTheFirstFixedStep) {
    script.tap({0, 0});
    frame();
    // The press was seen in the first frame, so the release shows in this second one.
    frame();
    input.setFixedStepIndex(0);
    EXPECT_TRUE(input.pointerUpInFixedStep());
    // Still the same frame: a release reported in each fixed step would be handled more than once.
    input.setFixedStepIndex(1);
    EXPECT_FALSE(input.pointerUpInFixedStep());
}

TEST_F(InputTest, ScriptedDragMovesFrameByFrame) {
    script.drag({0, 0}, {100, 0}, 4);
    std::vector<float> xs;
    while (script.scheduledFrames() > 0) {
        frame();
        xs.push_back(input.pointerPosition().x);
    }
    // The press at 0, four moves of 100 / 4 = 25, then a release frame that stays at 100: six
    // frames in all. The release is the last one run, so pointerUp still holds after the loop.
    EXPECT_EQ(xs, (std::vector<float>{0, 25, 50, 75, 100, 100}));
    EXPECT_TRUE(input.pointerUp());
}

}  // namespace
