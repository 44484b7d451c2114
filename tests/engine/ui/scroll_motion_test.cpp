/*
 * Checks the scroll offset under dragging, momentum after release, springing and direct
 * positioning. Tests set the content and view rectangles first, since the limits of the offset
 * follow from them, then feed in drags and advance time with step(). Most use verticalList(),
 * whose offset runs from 0 at the start to 600 at the end.
 */
#include "engine/ui/scroll_motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::ui {
namespace {

constexpr float kDT = 1.0f / 60.0f;

// A vertical list 1000 high in a view 400 high centred on the origin; at rest the list's top is at the
// view's top.
ScrollMotion verticalList() {
    ScrollMotion m;
    // The content spans y -800 to 200 and the view -200 to 200, so the tops meet at 200 and 1000 -
    // 400 = 600 remains to scroll.
    m.setBounds({-100, -800, 200, 1000}, {-100, -200, 200, 400});
    return m;
}

// About 180 steps by default, enough for momentum or a spring to come to rest.
void settle(ScrollMotion& m, float seconds = 3.0f) {
    for (int i = 0; i < static_cast<int>(seconds / kDT); ++i)
        m.step(kDT);
}

TEST(ScrollMotion, DragMovesOnlyAlongItsAxis) {
    ScrollMotion m = verticalList();
    // The sideways 30 must be dropped, as the list scrolls vertically.
    m.drag({30, 100}, kDT);
    EXPECT_EQ(m.offset(), (Vec2{0, 100}));
}

TEST(ScrollMotion, MomentumCarriesOnAfterReleaseAndStops) {
    ScrollMotion m = verticalList();
    // Five drags of 10 leave the offset at 50, moving at 10 per frame when released.
    for (int i = 0; i < 5; ++i)
        m.drag({0, 10}, kDT);
    m.endDrag();
    float released = m.offset().y;
    m.step(kDT);
    EXPECT_GT(m.offset().y, released);
    settle(m);
    EXPECT_FALSE(m.moving());
    EXPECT_LE(m.offset().y, 600.0f);
}

TEST(ScrollMotion, SpringsBackInsideTheBounds) {
    struct Case {
        float m_Drag;
        float m_Rest;
    };
    // Dragged down past the start, it returns to 0; dragged up past the end (600), it returns to 600.
    for (Case c : {Case{-200, 0}, Case{1400, 600}}) {
        ScrollMotion m = verticalList();
        m.beginDrag();
        m.drag({0, c.m_Drag}, 1.0f);
        m.endDrag();
        settle(m);
        EXPECT_NEAR(m.offset().y, c.m_Rest, 0.01f) << c.m_Drag;
        EXPECT_FALSE(m.moving());
    }
}

TEST(ScrollMotion, DragPastTheEdgeFollowsAtHalfSpeed) {
    ScrollMotion m = verticalList();
    // The list already rests at its start, so the whole drag counts as past the edge.
    m.drag({0, -100}, kDT);
    EXPECT_FLOAT_EQ(m.offset().y, -50.0f);
}

TEST(ScrollMotion, SpringToApproachesWithItsStrength) {
    ScrollMotion m = verticalList();
    m.springTo({0, 300}, 8.0f);
    m.step(kDT);
    // The remaining distance shrinks by exp(-strength * time), so the first step covers about 37.5
    // of the 300.
    EXPECT_NEAR(m.offset().y, 300.0f * (1.0f - std::exp(-8.0f * kDT)), 0.01f);
    settle(m);
    EXPECT_FLOAT_EQ(m.offset().y, 300.0f);
    EXPECT_FALSE(m.springing());
    // A drag cancels the spring.
    m.springTo({0, 0}, 8.0f);
    // Taking hold is enough to cancel; no movement is needed.
    m.beginDrag();
    EXPECT_FALSE(m.springing());
}

TEST(ScrollMotion, ResetAndDragAmount) {
    ScrollMotion m = verticalList();
    // The amount is a fraction of the scroll range: 0.5 * 600 = 300.
    m.setDragAmount(0, 0.5f);
    EXPECT_FLOAT_EQ(m.offset().y, 300.0f);
    EXPECT_FLOAT_EQ(m.dragAmount().y, 0.5f);
    m.setDragAmount(0, 7.0f);  // clamped
    EXPECT_FLOAT_EQ(m.offset().y, 600.0f);
    // Released while moving, so reset() has momentum to discard as well as an offset.
    m.drag({0, -20}, kDT);
    m.endDrag();
    m.reset();
    EXPECT_FLOAT_EQ(m.offset().y, 0.0f);
    EXPECT_FALSE(m.moving());
}

TEST(ScrollMotion, ShortContentSticksToTheStart) {
    ScrollMotion m;
    m.setBounds({-100, 100, 200, 100}, {-100, -200, 200, 400});  // top at 200 = view top
    m.drag({0, 80}, kDT);
    m.endDrag();
    settle(m);
    EXPECT_NEAR(m.offset().y, 0.0f, 0.01f);
    // Content shorter than the view has no scroll range, so even the full amount stays at the
    // start.
    m.setDragAmount(0, 1.0f);
    EXPECT_FLOAT_EQ(m.offset().y, 0.0f);
}

TEST(ScrollMotion, HorizontalStartIsTheLeftEdge) {
    ScrollSettings s;
    s.m_Horizontal = true;
    s.m_Vertical = false;
    ScrollMotion m(s);
    // The start aligns the left edges, 0 - 200 = -200, and the end aligns the right ones, 1000 -
    // 800 = 200. The offset therefore falls as the list scrolls on, unlike the vertical one.
    m.setBounds({0, -50, 1000, 100}, {-200, -50, 400, 100});
    m.reset();
    EXPECT_FLOAT_EQ(m.offset().x, -200.0f);
    m.setDragAmount(1.0f, 0);
    EXPECT_FLOAT_EQ(m.offset().x, -800.0f);
}

}  // namespace
}  // namespace engine::ui
