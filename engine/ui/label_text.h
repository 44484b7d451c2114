#pragma once
// A label's text and its laid-out form. Tokenizing and layout run only when the text or a setting changed,
// so setting the same (or a growing) text every frame while it types stays cheap.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/text_layout.h"

namespace engine::ui {

// How a label's size follows its text.
enum class Overflow : uint8_t {
    ResizeFreely,   // width and height are the printed size
    ResizeHeight,   // width fixed (wrap at it), height follows the text
    ClampContent,   // width and height fixed; lines that do not fit are dropped
    ShrinkContent,  // width and height fixed; the font shrinks until the text fits
};

class LabelText {
public:
    // Each setter returns true when it changed something (the owner then marks itself changed).
    bool setText(std::string_view text);
    bool setFontSize(int size);
    bool setAlign(TextAlign align);
    bool setOverflow(Overflow overflow);
    bool setMarkup(bool enabled);
    bool setSpacing(float x, float y);
    bool setMaxLines(int lines);
    // The widget's box; used for wrapping and alignment unless the overflow resizes freely.
    bool setBox(float width, float height);

    const std::string& text() const { return m_Text; }
    int fontSize() const { return m_FontSize; }
    TextAlign align() const { return m_Align; }
    Overflow overflow() const { return m_Overflow; }
    bool markup() const { return m_Markup; }

    // The layout for these settings, rebuilt if anything changed since the last call.
    const TextLayout& layout(const FontMetrics& font) const;
    // The font size the layout used (smaller than fontSize() when ShrinkContent had to shrink).
    int printedFontSize(const FontMetrics& font) const;
    // Counts rebuilds, for tests and benchmarks.
    uint64_t rebuildCount() const { return m_Rebuilds; }

private:
    void rebuild(const FontMetrics& font) const;

    std::string m_Text;
    int m_FontSize = 24;
    TextAlign m_Align = TextAlign::Left;
    Overflow m_Overflow = Overflow::ResizeFreely;
    bool m_Markup = true;
    float m_SpacingX = 0.0f, m_SpacingY = 0.0f;
    int m_MaxLines = 0;
    float m_BoxWidth = 0.0f, m_BoxHeight = 0.0f;

    mutable bool m_Dirty = true;
    mutable const FontMetrics* m_LastFont = nullptr;
    mutable TextLayout m_Layout;
    mutable int m_PrintedSize = 24;
    mutable uint64_t m_Rebuilds = 0;
};

}  // namespace engine::ui
