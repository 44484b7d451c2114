/*
 * Gives fixed-ratio glyph advances: at ratio 0.5 and size 20 a Latin letter takes 10 pixels and a
 * Hangul syllable 20.
 */
#include "engine/ui/font_metrics.h"

namespace engine::ui {

bool isWideCodePoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

float FixedFontMetrics::advance(char32_t codePoint, int pixelSize, bool bold, bool italic) const {
    // A line break takes no width; bold and italic do not change the advance here.
    if (codePoint == U'\n')
        return 0.0f;
    float base = m_AdvanceRatio * static_cast<float>(pixelSize);
    return isWideCodePoint(codePoint) ? 2.0f * base : base;
}

}  // namespace engine::ui
