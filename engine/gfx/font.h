#pragma once
// Fonts and their glyph cache. Metrics come from the font files alone, so they are identical headless, in the
// window and offscreen. Glyph bitmaps are rasterised on first use into glyph page textures (one set per
// font, size and style) and drawn as white quads tinted by the vertex colour.
//
// Outline and shadow effects are drawn by the caller as offset copies of the glyph quads in the effect
// colour.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/texture.h"

namespace engine::gfx {

struct FontStyle {
    bool m_Bold = false;
    bool m_Italic = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// Font pixel units; y up from the baseline.
struct GlyphMetrics {
    bool m_Present = false;  // the font has a glyph for the code point
    int m_Advance = 0;
    int m_MinX = 0, m_MaxX = 0, m_MinY = 0, m_MaxY = 0;
};

// Where a rasterised glyph sits in its page and relative to the pen.
struct GlyphImage {
    TexturePtr m_Page;
    int m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;  // pixel rectangle in the page, y from the top
    int m_Left = 0;                                   // bitmap's left edge minus the pen x
    int m_Top = 0;                                    // bitmap's top edge above the baseline
};

class Font {
public:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int size() const;
    FontStyle style() const;
    int ascent() const;
    int descent() const;  // negative: below the baseline
    int lineHeight() const;
    int underlineOffset() const;  // below the baseline, positive
    int lineThickness() const;

    const GlyphMetrics& metrics(char32_t codepoint);
    int kerning(char32_t previous, char32_t next);
    // Width of one line of UTF-8 text: advances plus kerning (no wrapping, no markup).
    int measure(std::string_view utf8);

    // The glyph's bitmap; nullptr for glyphs that draw nothing (spaces, missing glyphs).
    const GlyphImage* image(char32_t codepoint);

    // Adds the glyph's quad with its pen at `pen` and baseline `pen.m_Y`, in font pixels, mapped by
    // `transform` into virtual units. Returns the advance in font pixels.
    int emitGlyph(DrawList& list, const DrawKey& key, char32_t codepoint, Point pen, Color32 color,
                  const Affine2D& transform = {}, const ClipRegion* clip = nullptr);

    // Number of glyph page textures this font has made so far.
    std::size_t pageCount() const;

private:
    std::unique_ptr<Impl> m_Impl;
};

using FontPtr = std::shared_ptr<Font>;

// The font files and every opened size and style of them.
class FontLibrary {
public:
    static constexpr const char* kDEFAULT_REGULAR = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    static constexpr const char* kDEFAULT_BOLD = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

    // Uses the first NanumGothic found in the usual font folders (kDEFAULT_REGULAR on Debian) unless told
    // otherwise.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The library game code shares.
    static FontLibrary& shared();

    // An empty bold path makes bold a synthetic style of the regular file. Drops every opened font.
    void setFontFiles(std::string regularPath, std::string boldPath = {});
    const std::string& regularPath() const { return m_RegularPath; }

    // nullptr (and one log line per path) when the font file cannot be opened.
    FontPtr font(int size, FontStyle style = {});

private:
    std::string m_RegularPath;
    std::string m_BoldPath;
    std::unordered_map<std::uint32_t, FontPtr> m_Fonts;
    std::vector<std::string> m_ReportedMissing;
};

}  // namespace engine::gfx
