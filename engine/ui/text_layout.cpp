/*
 * Turns styled characters into placed glyphs, lines and bars in passes over index ranges.
 * breakLines picks the ranges, Measure gives their widths, and layoutText places the glyphs and
 * calls addBars for each finished line. The passes share Measure::advance with the same line-start
 * flag, so wrapped, measured and placed positions agree. Widths are gathered before anything is
 * placed, because without a box width the lines are aligned in the widest one.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <string>

#include "engine/ui/font_metrics.h"

namespace engine::ui {
namespace {

// Half-open range of text indices. The '\n' or the space a line breaks at belongs to no range, so
// it gets no glyph.
struct LineRange {
    size_t m_Begin;
    size_t m_End;
};

// Holds references only, so the text, font and settings must outlive it.
class Measure {
public:
    Measure(const std::vector<StyledChar>& text, const FontMetrics& font, const TextLayoutSettings& s)
        : m_Text(text), m_Font(font), m_Settings(s) {}

    // Advance of text[i] when text[i - 1] precedes it on the same line (kerning), or at a line start.
    float advance(size_t i, bool lineStart) const {
        const StyledChar& c = m_Text[i];
        float a = m_Font.advance(c.m_CodePoint, m_Settings.m_FontSize, c.m_Style.m_Bold, c.m_Style.m_Italic);
        if (!lineStart)
            a += m_Font.kerning(m_Text[i - 1].m_CodePoint, c.m_CodePoint, m_Settings.m_FontSize);
        return a + m_Settings.m_SpacingX;
    }

    // Trailing spaces and the spacing after the last glyph don't count, so they can't shift
    // centred or right-aligned text. Three glyphs of 10 with spacing 2 give 36 - 2 = 34; a line of
    // spaces alone gives 0.
    float width(size_t begin, size_t end) const {
        while (end > begin && isSpace(m_Text[end - 1].m_CodePoint))
            --end;
        float w = 0.0f;
        for (size_t i = begin; i < end; ++i)
            w += advance(i, i == begin);
        return std::max(0.0f, w - (end > begin ? m_Settings.m_SpacingX : 0.0f));
    }

    static bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

private:
    const std::vector<StyledChar>& m_Text;
    const FontMetrics& m_Font;
    const TextLayoutSettings& m_Settings;
};

// Greedy wrap in one forward pass that remembers the last space of the current line. The result
// has at least one line: empty text gives {0, 0}, and "ab\n" gives {0, 2} and {3, 3}.
std::vector<LineRange> breakLines(const std::vector<StyledChar>& text, const Measure& measure,
                                  float wrapWidth) {
    std::vector<LineRange> lines;
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i].m_CodePoint;
        if (c == U'\n') {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            lastSpace = std::string::npos;
            width = 0.0f;
            continue;
        }
        bool space = Measure::isSpace(c);
        float a = measure.advance(i, i == lineStart);
        // A space never starts a wrap, so spaces may hang over the edge. A line keeps at least one
        // character however narrow the width is, and the small tolerance lets a word that fits
        // exactly stay despite rounding.
        if (wrapWidth > 0.0f && !space && i > lineStart && width + a - 0.001f > wrapWidth) {
            if (lastSpace != std::string::npos) {
                // With advances of 10 and a width of 45, "aa bb" overflows at index 4 (40 + 10):
                // the line is {0, 2}, the space at 2 is dropped and the next line starts at 3.
                lines.push_back({lineStart, lastSpace});
                lineStart = lastSpace + 1;
            } else {
                lines.push_back({lineStart, i});  // a word longer than the line breaks where it must
                lineStart = i;
            }
            lastSpace = std::string::npos;
            width = 0.0f;
            // The characters carried over are measured again, since the first of them now starts a
            // line and loses its kerning. After a break inside a word there are none and the width
            // stays 0.
            for (size_t j = lineStart; j < i; ++j)
                width += measure.advance(j, j == lineStart);
            a = measure.advance(i, i == lineStart);
        }
        if (space)
            lastSpace = i;
        width += a;
    }
    lines.push_back({lineStart, text.size()});
    return lines;
}

// Reads positions back from layout.m_Glyphs, so the line's glyphs must be placed before the call.
void addBars(TextLayout& layout, const TextLine& line, float lineHeight, float ascent) {
    // Runs of equal colour and decoration get one bar each.
    auto emit = [&](bool underline) {
        float thickness = std::max(1.0f, lineHeight / 16.0f);
        // The underline lies one thickness below the baseline. A line height of 32 gives a
        // thickness of 2; heights under 16 keep 1.
        float y = underline ? line.m_Top + ascent + thickness : line.m_Top + ascent * 0.62f;
        int end = line.m_FirstGlyph + line.m_GlyphCount;
        for (int i = line.m_FirstGlyph; i < end;) {
            const PlacedGlyph& g = layout.m_Glyphs[i];
            bool on = underline ? g.m_Style.m_Underline : g.m_Style.m_Strike;
            if (!on) {
                ++i;
                continue;
            }
            TextBar bar{g.m_X, y, 0.0f, thickness, g.m_Color, g.m_Style.m_IgnoreColor};
            int j = i;
            while (j < end) {
                const PlacedGlyph& h = layout.m_Glyphs[j];
                bool hOn = underline ? h.m_Style.m_Underline : h.m_Style.m_Strike;
                if (!hOn || h.m_Color != g.m_Color || h.m_Style.m_IgnoreColor != g.m_Style.m_IgnoreColor)
                    break;
                // Stretches to the right edge of the newest glyph, so kerning, spacing and spaces
                // inside the run are covered without gaps.
                bar.m_Width = h.m_X + h.m_Advance - bar.m_X;
                ++j;
            }
            layout.m_Bars.push_back(bar);
            // The run holds at least glyph i itself, so the loop moves on.
            i = j;
        }
    };
    emit(true);
    emit(false);
}

}  // namespace

TextLayout layoutText(const std::vector<StyledChar>& text, const FontMetrics& font,
                      const TextLayoutSettings& settings) {
    TextLayout layout;
    Measure measure(text, font, settings);
    std::vector<LineRange> ranges = breakLines(text, measure, settings.m_WrapWidth);
    // Cut before measuring, so dropped lines affect neither the printed width nor the height.
    if (settings.m_MaxLines > 0 && static_cast<int>(ranges.size()) > settings.m_MaxLines) {
        ranges.resize(static_cast<size_t>(settings.m_MaxLines));
        layout.m_Truncated = true;
    }
    float lineHeight = font.lineHeight(settings.m_FontSize);
    float ascent = font.ascent(settings.m_FontSize);

    std::vector<float> widths;
    widths.reserve(ranges.size());
    for (const LineRange& r : ranges) {
        widths.push_back(measure.width(r.m_Begin, r.m_End));
        layout.m_Width = std::max(layout.m_Width, widths.back());
    }
    float box = settings.m_BoxWidth > 0.0f ? settings.m_BoxWidth : layout.m_Width;

    layout.m_Glyphs.reserve(text.size());
    for (size_t n = 0; n < ranges.size(); ++n) {
        TextLine line;
        line.m_Width = widths[n];
        line.m_Top = static_cast<float>(n) * (lineHeight + settings.m_SpacingY);
        line.m_FirstGlyph = static_cast<int>(layout.m_Glyphs.size());
        float x = 0.0f;
        // A line wider than the box hangs out evenly: box 100 and width 120 give x = -10.
        if (settings.m_Align == TextAlign::Center)
            x = (box - line.m_Width) * 0.5f;
        if (settings.m_Align == TextAlign::Right)
            x = box - line.m_Width;
        // Trailing spaces get glyphs too, although the line's width leaves them out.
        for (size_t i = ranges[n].m_Begin; i < ranges[n].m_End; ++i) {
            float a = measure.advance(i, i == ranges[n].m_Begin);
            const StyledChar& c = text[i];
            layout.m_Glyphs.push_back(PlacedGlyph{c.m_CodePoint, x, line.m_Top + ascent, a, c.m_Color,
                                                  c.m_Style, static_cast<int>(n)});
            x += a;
        }
        line.m_GlyphCount = static_cast<int>(layout.m_Glyphs.size()) - line.m_FirstGlyph;
        layout.m_Lines.push_back(line);
        addBars(layout, layout.m_Lines.back(), lineHeight, ascent);
    }
    size_t count = layout.m_Lines.size();
    // Spacing counts only between lines: three lines of 30 with spacing 4 give 98. There is at
    // least one line, so count - 1 can't wrap around.
    layout.m_Height =
        static_cast<float>(count) * lineHeight + static_cast<float>(count - 1) * settings.m_SpacingY;
    if (text.empty())
        layout.m_Height = 0.0f;  // an empty label prints nothing
    return layout;
}

}  // namespace engine::ui
