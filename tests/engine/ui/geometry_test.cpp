/*
 * Checks the toolkit's pure arithmetic by calling it directly, with no game, object tree or frame
 * loop: fitting the virtual area to a screen, placing rects around pivots, tween timing and
 * easing, and scroll motion. Most checks are tables of inputs with results worked out by hand.
 * TweenClock is the one piece that keeps state between calls, so its tests must advance it step by
 * step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/pivot.h"
#include "engine/ui/root_fit.h"
#include "engine/ui/scroll_math.h"
#include "engine/ui/tween_clock.h"

namespace engine::ui {
namespace {

TEST(RootFit, FitsTheGameAreaToScreensOfEveryShape) {
    struct Case {
        int m_W, m_H;
        float m_VirtualW, m_VirtualH;
        int m_ViewportY, m_ViewportH;
    };
    // Up to 9:16 the height stays 1280 and the width grows; on taller screens the width stays 720
    // and the height grows up to 1560. For 1080 x 2400 the scale is 1080 / 720 = 1.5, so the full
    // height would be 1600; capped at 1560 it covers 2340 pixels, and the 60 left over are split
    // into 30 above and below.
    const Case cases[] = {
        {720, 1280, 720, 1280, 0, 1280},    // exactly 9:16
        {1080, 1920, 720, 1280, 0, 1920},   // 9:16 at a higher resolution
        {1080, 2340, 720, 1560, 0, 2340},   // 19.5:9 reaches the longest side exactly
        {1080, 2400, 720, 1560, 30, 2340},  // taller still: letterboxed
        {1440, 1280, 1440, 1280, 0, 1280},  // wider than 9:16: width grows
        {750, 1334, 720, 1280.6398f, 0, 1334},
    };
    for (const Case& c : cases) {
        RootFit fit = computeRootFit(c.m_W, c.m_H);
        SCOPED_TRACE(std::to_string(c.m_W) + "x" + std::to_string(c.m_H));
        EXPECT_NEAR(fit.m_VirtualWidth, c.m_VirtualW, 0.01f);
        EXPECT_NEAR(fit.m_VirtualHeight, c.m_VirtualH, 0.01f);
        EXPECT_EQ(fit.m_ViewportY, c.m_ViewportY);
        EXPECT_EQ(fit.m_ViewportHeight, c.m_ViewportH);
        EXPECT_FLOAT_EQ(fit.m_RootScale, 2.0f / fit.m_VirtualHeight);
    }
    // A screen without a size still yields the 1280 base height, so the root scale derived from it
    // stays finite.
    RootFit broken = computeRootFit(0, 0);
    EXPECT_FLOAT_EQ(broken.m_VirtualHeight, 1280.0f);
}

TEST(Pivot, RectsAndRepivotingKeepTheWidgetInPlace) {
    // A rect is its lower-left corner relative to the pivot, then its size, with y pointing up;
    // that is why a top-left pivot puts the corner at y = -50.
    EXPECT_EQ(localRect(Pivot::Center, {100, 50}), (Rect{-50, -25, 100, 50}));
    EXPECT_EQ(localRect(Pivot::TopLeft, {100, 50}), (Rect{0, -50, 100, 50}));
    EXPECT_EQ(localRect(Pivot::BottomRight, {100, 50}), (Rect{-100, 0, 100, 50}));

    // A top-right anchored label at (250, 0) set back to top-left without moving: its top-left corner.
    Vec2 p = positionKeepingRect({250, 0}, {300, 80}, {1, 1}, Pivot::TopRight, Pivot::TopLeft);
    EXPECT_EQ(p, (Vec2{-50, 0}));
    // The pivot shift is scaled before it is added: centre to top-right is (50, 50), and times (2,
    // -1) it becomes (100, -50).
    Vec2 scaled = positionKeepingRect({0, 0}, {100, 100}, {2, -1}, Pivot::Center, Pivot::TopRight);
    EXPECT_EQ(scaled, (Vec2{100, -50}));
}

TEST(TweenClock, PlaysOnceLoopsAndPingPongs) {
    struct Case {
        TweenStyle m_Style;
        float m_Time;
        float m_Progress;
        bool m_Finished;
    };
    // Progress is (time - 0.25 delay) / 0.5 duration. At 0.875 s that is 1.25 passes: Loop wraps
    // it to 0.25, while PingPong is a quarter of the way back, at 0.75.
    const Case cases[] = {
        {TweenStyle::Once, 0.0f, 0.0f, false},
        {TweenStyle::Once, 0.25f, 0.0f, false},  // still delaying
        {TweenStyle::Once, 0.5f, 0.5f, false},
        {TweenStyle::Once, 0.75f, 1.0f, true},
        {TweenStyle::Once, 5.0f, 1.0f, true},
        {TweenStyle::Loop, 0.875f, 0.25f, false},
        {TweenStyle::Loop, 1.125f, 0.75f, false},
        {TweenStyle::PingPong, 0.5f, 0.5f, false},
        {TweenStyle::PingPong, 0.875f, 0.75f, false},
        {TweenStyle::PingPong, 1.375f, 0.25f, false},
    };
    for (const Case& c : cases) {
        TweenClock clock(0.5f, 0.25f, c.m_Style);
        // Step in frames of 1/8 s so the clock is driven the way the frame loop drives it.
        float p = 0.0f;
        // The small margin keeps rounding from adding a step. For time 0 the clock is never
        // advanced, so p keeps its initial 0.
        for (float t = 0.0f; t < c.m_Time - 1e-4f; t += 0.125f)
            p = clock.advance(0.125f);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.m_Style)) + " at " + std::to_string(c.m_Time));
        EXPECT_NEAR(p, c.m_Progress, 1e-4f);
        EXPECT_EQ(clock.finished(), c.m_Finished);
    }
}

TEST(TweenClock, ZeroDurationEndsAtOnce) {
    TweenClock clock(0.0f, 0.0f, TweenStyle::Once);
    EXPECT_FLOAT_EQ(clock.advance(0.016f), 1.0f);
    EXPECT_TRUE(clock.finished());
}

TEST(TweenClock, EasingCurvesMeetTheirEnds) {
    for (Ease e : {Ease::Linear, Ease::EaseIn, Ease::EaseOut, Ease::EaseInOut}) {
        EXPECT_FLOAT_EQ(applyEase(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(applyEase(e, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(applyEase(e, 2.0f), 1.0f);
    }
    EXPECT_FLOAT_EQ(applyEase(Ease::EaseInOut, 0.5f), 0.5f);
    EXPECT_LT(applyEase(Ease::EaseIn, 0.5f), 0.5f);
}

TEST(ScrollMath, SpringApproachesExponentially) {
    float v = 0.0f;
    v = springStep(v, 100.0f, 8.0f, 1.0f / 60.0f);
    EXPECT_NEAR(v, 100.0f * (1.0f - std::exp(-8.0f / 60.0f)), 1e-3f);
    for (int i = 0; i < 120; ++i)
        v = springStep(v, 100.0f, 8.0f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(v, 100.0f);  // snaps once close
    EXPECT_FLOAT_EQ(springStep(5.0f, 100.0f, 0.0f, 1.0f), 5.0f);
}

TEST(ScrollMath, OvershootPullsContentBackInside) {
    struct Case {
        float m_CMin, m_CMax, m_VMin, m_VMax;
        bool m_StartAtMax;
        float m_Expected;
    };
    // The result is the shift to add to the content. In the first row the content's top is at 100
    // and the view's at 200, so it moves by 100. The start side matters for content shorter than
    // the view: -50..50 moves 150 to the top or -150 to the other end.
    const Case cases[] = {
        {-500, 100, -200, 200, true, 100},   // dragged down past the start: moves back up
        {-500, 300, -200, 200, true, 0},     // inside: nothing to do
        {-100, 300, -200, 200, true, -100},  // dragged up past the end: moves back down
        {-700, 150, -200, 200, true, 50},    // top below the view's top: moves up
        {-50, 50, -200, 200, true, 150},     // short content sticks to the top
        {-50, 50, -200, 200, false, -150},   // or to the left/bottom start
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(overshoot(c.m_CMin, c.m_CMax, c.m_VMin, c.m_VMax, c.m_StartAtMax), c.m_Expected)
            << c.m_CMin << ".." << c.m_CMax;
    }
}

TEST(ScrollMath, DampenSlowsToAStop) {
    float v = 1000.0f;
    for (int i = 0; i < 600; ++i)
        v = dampen(v, 0.9f, 1.0f / 60.0f);
    // Decay alone only gets near zero, and this comparison allows practically no error around
    // zero, so dampen() has to end at a true 0 within these 10 seconds.
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_NEAR(dampen(1000.0f, 0.5f, 1.0f), 500.0f, 1e-2f);
}

}  // namespace
}  // namespace engine::ui
