#pragma once
// Font metrics from the renderer's font library, so layout headless matches what the window draws. Falls
// back to fixed metrics (and the library's log line) when the font file cannot be opened.
#include <cstdint>
#include <unordered_map>

#include "engine/ui/font_metrics.h"

namespace engine::gfx {
class FontLibrary;
}

namespace engine::ui {

class LibraryFontMetrics final : public FontMetrics {
public:
    explicit LibraryFontMetrics(gfx::FontLibrary& library);

    float advance(char32_t codePoint, int pixelSize, bool bold, bool italic) const override;
    float lineHeight(int pixelSize) const override;
    float ascent(int pixelSize) const override;
    float kerning(char32_t left, char32_t right, int pixelSize) const override;

private:
    gfx::FontLibrary& m_Library;
    FixedFontMetrics m_Fallback;
    mutable std::unordered_map<uint64_t, float> m_Kerning;
};

// Metrics of the shared font library (one instance for the process).
const FontMetrics& sharedFontMetrics();

}  // namespace engine::ui
