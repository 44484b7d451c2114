#pragma once
// What text layout needs to know about a font. The renderer's font implements it from the real font file,
// so sizes and wrapping come out the same headless and in a window.
#include <memory>

namespace engine::ui {

struct TextStyle;

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // Horizontal advance of one code point at a pixel size, in pixels.
    virtual float advance(char32_t codePoint, int pixelSize, bool bold, bool italic) const = 0;
    // Distance between the baselines of two lines.
    virtual float lineHeight(int pixelSize) const = 0;
    // Distance from the top of a line to its baseline.
    virtual float ascent(int pixelSize) const = 0;
    // Extra advance between two neighbours (negative pulls them together).
    virtual float kerning(char32_t left, char32_t right, int pixelSize) const { return 0.0f; }
};

// A font whose every glyph has the same advance: for tests and for when no font file could be loaded.
class FixedFontMetrics final : public FontMetrics {
public:
    // advance = pixelSize * advanceRatio (wide code points such as Hangul count double), line height =
    // pixelSize * lineRatio.
    explicit FixedFontMetrics(float advanceRatio = 0.5f, float lineRatio = 1.25f)
        : m_AdvanceRatio(advanceRatio), m_LineRatio(lineRatio) {}
    float advance(char32_t codePoint, int pixelSize, bool bold, bool italic) const override;
    float lineHeight(int pixelSize) const override { return m_LineRatio * static_cast<float>(pixelSize); }
    float ascent(int pixelSize) const override { return 0.8f * lineHeight(pixelSize); }

private:
    float m_AdvanceRatio;
    float m_LineRatio;
};

// Wide (East Asian full-width) code points: Hangul, CJK ideographs, kana, full-width forms.
bool isWideCodePoint(char32_t codePoint);

}  // namespace engine::ui
