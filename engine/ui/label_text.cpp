/*
 * Caches the laid-out form of a text. Setters compare before storing and raise a dirty flag on a
 * real change; layout() rebuilds when that flag is set or another font object is passed. A rebuild
 * tokenizes once, then lays out one or more times depending on the overflow mode.
 */
#include "engine/ui/label_text.h"

#include <algorithm>

#include "engine/ui/font_metrics.h"

namespace engine::ui {
namespace {

// Shared compare-and-store step: dirty is raised on a change and left alone otherwise, so an
// earlier pending change is not lost.
template <typename T>
bool assign(T& field, const T& value, bool& dirty) {
    if (field == value)
        return false;
    field = value;
    dirty = true;
    return true;
}

}  // namespace

bool LabelText::setText(std::string_view text) {
    if (m_Text == text)
        return false;
    m_Text.assign(text);
    m_Dirty = true;
    return true;
}

bool LabelText::setFontSize(int size) {
    // Clamped before the comparison, so asking for 0 when the size is already 1 is no change.
    return assign(m_FontSize, std::max(1, size), m_Dirty);
}
bool LabelText::setAlign(TextAlign align) {
    return assign(m_Align, align, m_Dirty);
}
bool LabelText::setOverflow(Overflow overflow) {
    return assign(m_Overflow, overflow, m_Dirty);
}
bool LabelText::setMarkup(bool enabled) {
    return assign(m_Markup, enabled, m_Dirty);
}
bool LabelText::setMaxLines(int lines) {
    return assign(m_MaxLines, std::max(0, lines), m_Dirty);
}

bool LabelText::setSpacing(float x, float y) {
    // Both assignments must run; joining the calls directly with || would skip y whenever x
    // changed.
    bool a = assign(m_SpacingX, x, m_Dirty);
    bool b = assign(m_SpacingY, y, m_Dirty);
    return a || b;
}

bool LabelText::setBox(float width, float height) {
    // Resizing freely ignores the box, so the box following the printed size never forces a rebuild.
    if (m_Overflow == Overflow::ResizeFreely) {
        m_BoxWidth = width, m_BoxHeight = height;
        return false;
    }
    if (m_Overflow == Overflow::ResizeHeight) {
        // Height follows the text in this mode, so it is stored without a rebuild; a new width
        // changes the wrapping and does need one.
        m_BoxHeight = height;
        return assign(m_BoxWidth, width, m_Dirty);
    }
    bool a = assign(m_BoxWidth, width, m_Dirty);
    bool b = assign(m_BoxHeight, height, m_Dirty);
    return a || b;
}

const TextLayout& LabelText::layout(const FontMetrics& font) const {
    // Fonts are compared by address, so passing a different metrics object triggers a rebuild
    // without any setter call.
    if (m_Dirty || m_LastFont != &font)
        rebuild(font);
    return m_Layout;
}

int LabelText::printedFontSize(const FontMetrics& font) const {
    layout(font);
    return m_PrintedSize;
}

void LabelText::rebuild(const FontMetrics& font) const {
    ++m_Rebuilds;
    m_Dirty = false;
    m_LastFont = &font;
    std::vector<StyledChar> chars = styledText(m_Text, m_Markup);
    TextLayoutSettings s;
    s.m_FontSize = m_FontSize;
    s.m_Align = m_Align;
    s.m_SpacingX = m_SpacingX;
    s.m_SpacingY = m_SpacingY;
    s.m_MaxLines = m_MaxLines;
    // ResizeFreely leaves the wrap and box widths at their defaults.
    if (m_Overflow != Overflow::ResizeFreely) {
        s.m_WrapWidth = m_BoxWidth;
        s.m_BoxWidth = m_BoxWidth;
    }
    if (m_Overflow == Overflow::ClampContent && m_BoxHeight > 0.0f) {
        // n lines need n line heights but n - 1 gaps, hence the extra spacing in the division.
        // With line height 30, spacing 10 and box height 110, 120 / 40 = 3 lines fit. At least one
        // line is kept, and a smaller m_MaxLines wins.
        float line = font.lineHeight(m_FontSize) + m_SpacingY;
        int fit = std::max(1, static_cast<int>((m_BoxHeight + m_SpacingY) / line));
        s.m_MaxLines = s.m_MaxLines > 0 ? std::min(s.m_MaxLines, fit) : fit;
    }
    m_Layout = layoutText(chars, font, s);
    m_PrintedSize = m_FontSize;
    if (m_Overflow == Overflow::ShrinkContent && m_BoxHeight > 0.0f) {
        // Each round lays the text out again at nine tenths of the size, rounded down: 24, 21, 18,
        // 16. Rounding down makes every step smaller, so the loop ends at size 1 at the latest,
        // even if the text still does not fit.
        while (s.m_FontSize > 1 && (m_Layout.m_Height > m_BoxHeight || m_Layout.m_Width > m_BoxWidth)) {
            s.m_FontSize = std::max(1, s.m_FontSize * 9 / 10);
            m_Layout = layoutText(chars, font, s);
        }
        m_PrintedSize = s.m_FontSize;
    }
}

}  // namespace engine::ui
