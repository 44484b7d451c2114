#pragma once
// Lays styled text out in lines: word wrap at a width, alignment, printed size. Coordinates are in virtual
// pixels with the origin at the top-left corner of the text box and y growing downwards.
#include <cstdint>
#include <vector>

#include "engine/ui/markup.h"

namespace engine::ui {

class FontMetrics;

enum class TextAlign : uint8_t { Left, Center, Right };

struct TextLayoutSettings {
    int m_FontSize = 24;
    float m_WrapWidth = 0.0f;  // 0 or less: no wrapping, lines end only at '\n'
    float m_BoxWidth = 0.0f;   // width the lines are aligned in; 0 or less: the widest line
    TextAlign m_Align = TextAlign::Left;
    float m_SpacingX = 0.0f;  // added after every glyph
    float m_SpacingY = 0.0f;  // added between lines
    int m_MaxLines = 0;       // 0: all lines
};

struct PlacedGlyph {
    char32_t m_CodePoint = 0;
    float m_X = 0.0f;         // left edge of the glyph's advance box
    float m_Baseline = 0.0f;  // y of the baseline
    float m_Advance = 0.0f;
    uint32_t m_Color = 0xFFFFFFFF;
    TextStyle m_Style;
    int m_Line = 0;
};

// An underline or strike-through bar.
struct TextBar {
    float m_X = 0.0f, m_Y = 0.0f, m_Width = 0.0f, m_Thickness = 1.0f;
    uint32_t m_Color = 0xFFFFFFFF;
    bool m_IgnoreColor = false;
};

struct TextLine {
    float m_Width = 0.0f;  // without trailing spaces
    float m_Top = 0.0f;
    int m_FirstGlyph = 0;
    int m_GlyphCount = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> m_Glyphs;
    std::vector<TextLine> m_Lines;
    std::vector<TextBar> m_Bars;
    float m_Width = 0.0f;      // printed width: the widest line
    float m_Height = 0.0f;     // printed height: all lines
    bool m_Truncated = false;  // lines were dropped by m_MaxLines
};

TextLayout layoutText(const std::vector<StyledChar>& text, const FontMetrics& font,
                      const TextLayoutSettings& settings);

}  // namespace engine::ui
