#include "engine/ui/label_text.h"

#include <gtest/gtest.h>

#include "engine/ui/font_metrics.h"

namespace engine::ui {
namespace {

const FixedFontMetrics kFONT;  // size 20: ASCII 10 wide, lines 25 high

TEST(LabelText, RebuildsOnlyWhenSomethingChanged) {
    LabelText text;
    text.setFontSize(20);
    text.setText("[FFFFFF]a");
    text.layout(kFONT);
    text.layout(kFONT);
    EXPECT_EQ(text.rebuildCount(), 1u);
    EXPECT_FALSE(text.setText("[FFFFFF]a"));  // the same text every frame costs nothing
    text.layout(kFONT);
    EXPECT_EQ(text.rebuildCount(), 1u);
    EXPECT_TRUE(text.setText("[FFFFFF]ab"));
    EXPECT_FLOAT_EQ(text.layout(kFONT).m_Width, 20.0f);
    EXPECT_EQ(text.rebuildCount(), 2u);
    // A freely resizing label ignores its box, so following the printed size never rebuilds.
    EXPECT_FALSE(text.setBox(20, 25));
    text.layout(kFONT);
    EXPECT_EQ(text.rebuildCount(), 2u);
}

TEST(LabelText, OverflowModesDecideWrappingAndSize) {
    struct Case {
        Overflow m_Overflow;
        float m_BoxW, m_BoxH;
        float m_Width, m_Height;
        int m_FontSize;
    };
    const Case cases[] = {
        {Overflow::ResizeFreely, 50, 25, 110, 25, 20},  // "aaaa bbbb c" on one line
        {Overflow::ResizeHeight, 50, 25, 40, 75, 20},   // wraps at 50: "aaaa" "bbbb" "c"
        {Overflow::ClampContent, 50, 50, 40, 50, 20},   // keeps the two lines that fit
        {Overflow::ShrinkContent, 50, 50, 48, 40, 16},  // smaller font until two lines fit
    };
    for (const Case& c : cases) {
        LabelText text;
        text.setFontSize(20);
        text.setOverflow(c.m_Overflow);
        text.setBox(c.m_BoxW, c.m_BoxH);
        text.setText("aaaa bbbb c");
        const TextLayout& layout = text.layout(kFONT);
        SCOPED_TRACE(static_cast<int>(c.m_Overflow));
        EXPECT_FLOAT_EQ(layout.m_Width, c.m_Width);
        EXPECT_FLOAT_EQ(layout.m_Height, c.m_Height);
        EXPECT_EQ(text.printedFontSize(kFONT), c.m_FontSize);
    }
}

}  // namespace
}  // namespace engine::ui
