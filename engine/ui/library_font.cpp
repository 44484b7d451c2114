/*
 * Answers layout's font questions from the font library, asking it for a font of the given size on
 * each call. When it returns none, advance, line height and ascent come from fixed ratios instead,
 * so layout still gets usable numbers. Kerning results are kept in a map.
 */
#include "engine/ui/library_font.h"

#include "engine/gfx/font.h"

namespace engine::ui {

LibraryFontMetrics::LibraryFontMetrics(gfx::FontLibrary& library) : m_Library(library) {}

float LibraryFontMetrics::advance(char32_t codePoint, int pixelSize, bool bold, bool italic) const {
    // Answered before the font is asked, matching the fixed metrics.
    if (codePoint == U'\n')
        return 0.0f;
    if (auto font = m_Library.font(pixelSize, gfx::FontStyle{bold, italic})) {
        return static_cast<float>(font->metrics(codePoint).m_Advance);
    }
    return m_Fallback.advance(codePoint, pixelSize, bold, italic);
}

float LibraryFontMetrics::lineHeight(int pixelSize) const {
    if (auto font = m_Library.font(pixelSize))
        return static_cast<float>(font->lineHeight());
    return m_Fallback.lineHeight(pixelSize);
}

float LibraryFontMetrics::ascent(int pixelSize) const {
    if (auto font = m_Library.font(pixelSize))
        return static_cast<float>(font->ascent());
    return m_Fallback.ascent(pixelSize);
}

float LibraryFontMetrics::kerning(char32_t left, char32_t right, int pixelSize) const {
    // Kerning lookups go to the font file each time; a line asks for the same pairs on every layout.
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 42) ^ (static_cast<uint64_t>(left) << 21) ^ right;
    if (auto it = m_Kerning.find(key); it != m_Kerning.end())
        return it->second;
    // Stays 0 when there is no font, and zeros are stored like other results.
    float k = 0.0f;
    if (auto font = m_Library.font(pixelSize))
        k = static_cast<float>(font->kerning(left, right));
    m_Kerning.emplace(key, k);
    return k;
}

const FontMetrics& sharedFontMetrics() {
    // Built on the first call, then shared; a stable address also keeps LabelText from seeing a
    // new font.
    static LibraryFontMetrics metrics(gfx::FontLibrary::shared());
    return metrics;
}

}  // namespace engine::ui
