/*
 * Opens fonts through SDL_ttf, caches their glyph metrics and bitmaps, and turns characters into
 * quads for a draw list. FontLibrary keeps one Font per clamped size and style. Measuring text
 * needs just metrics() and kerning(), which touch no textures; image(), which emitGlyph() calls,
 * rasterises a glyph on first use, trims it and packs it into a page texture. Results are cached
 * for the font's life, including those of glyphs that draw nothing. Quads are built in font pixels
 * with y up and transformed last.
 */
#include "engine/gfx/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/gfx/utf8.h"

namespace engine::gfx {

namespace {

constexpr int kPAGE_SIZE = 512;
// A font's first page is a strip of the full width: many sizes and styles draw only a few dozen glyphs, and
// each page costs its pixels twice (here and in the renderer). Pages after it are square.
constexpr int kFIRST_PAGE_HEIGHT = 128;
constexpr int kGLYPH_PADDING = 1;

// TTF_Init / TTF_Quit are counted by SDL_ttf itself.
struct TtfUse {
    bool m_Ok = TTF_Init() == 0;
    ~TtfUse() {
        if (m_Ok) {
            TTF_Quit();
        }
    }
};

// Shelf packing of glyph bitmaps into page textures.
struct GlyphPages {
    // Only the last page takes new glyphs, filled left to right on shelves as tall as their
    // tallest glyph. m_ShelfX and m_ShelfY mark the next free corner, before padding.
    std::vector<TexturePtr> m_Pages;
    int m_ShelfX = 0, m_ShelfY = 0, m_ShelfHeight = 0;

    // Top-left pixel of a free w x h cell, or nothing when the glyph is larger than a page.
    std::optional<std::pair<TexturePtr, Point>> place(int w, int h, const std::string& name) {
        if (w + kGLYPH_PADDING > kPAGE_SIZE || h + kGLYPH_PADDING > kPAGE_SIZE) {
            return std::nullopt;
        }
        if (!m_Pages.empty() && m_ShelfX + w + kGLYPH_PADDING > kPAGE_SIZE) {
            m_ShelfX = 0;
            m_ShelfY += m_ShelfHeight;
            m_ShelfHeight = 0;
        }
        const int pageHeight = m_Pages.empty() ? 0 : m_Pages.back()->height();
        // A 20 x 30 glyph opens a 512 x 128 first page and lands at (1, 1); the shelf continues at
        // x = 21, and the next shelf starts at y = 31 if nothing taller joins. A first glyph
        // taller than 127 gets a square page at once.
        if (m_Pages.empty() || m_ShelfY + h + kGLYPH_PADDING > pageHeight) {
            const int height =
                m_Pages.empty() && h + kGLYPH_PADDING <= kFIRST_PAGE_HEIGHT ? kFIRST_PAGE_HEIGHT : kPAGE_SIZE;
            auto page = Texture::create(kPAGE_SIZE, height, name + "#" + std::to_string(m_Pages.size()));
            // Pixels start white and transparent, as rasterise() writes alpha alone and the vertex
            // colour supplies the tint.
            page->fill({255, 255, 255, 0});
            page->setKeepPixels(true);  // glyphs are added to it after it was drawn
            m_Pages.push_back(page);
            m_ShelfX = m_ShelfY = m_ShelfHeight = 0;
        }
        Point at{static_cast<float>(m_ShelfX + kGLYPH_PADDING),
                 static_cast<float>(m_ShelfY + kGLYPH_PADDING)};
        m_ShelfX += w + kGLYPH_PADDING;
        m_ShelfHeight = std::max(m_ShelfHeight, h + kGLYPH_PADDING);
        return std::make_pair(m_Pages.back(), at);
    }
};

}  // namespace

struct Font::Impl {
    // Keeps SDL_ttf running until the font is closed: the destructor body closes m_Font before the
    // members are released, so this font's share cannot trigger TTF_Quit first.
    std::shared_ptr<TtfUse> m_Ttf;
    TTF_Font* m_Font = nullptr;
    int m_Size = 0;
    FontStyle m_Style;
    std::string m_Name;
    std::unordered_map<char32_t, GlyphMetrics> m_Metrics;
    // An empty optional marks a glyph that was tried and draws nothing, so it is not rasterised
    // again.
    std::unordered_map<char32_t, std::optional<GlyphImage>> m_Images;
    GlyphPages m_Pages;

    ~Impl() {
        if (m_Font) {
            TTF_CloseFont(m_Font);
        }
    }

    std::optional<GlyphImage> rasterise(char32_t cp, const GlyphMetrics& m) {
        if (!m.m_Present || m.m_MaxX <= m.m_MinX || m.m_MaxY <= m.m_MinY) {
            return std::nullopt;
        }
        SDL_Surface* raw =
            TTF_RenderGlyph32_Blended(m_Font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
        if (!raw) {
            return std::nullopt;
        }
        // RGBA32 fixes the byte order in memory whatever the platform, so alpha is at offset 3 of
        // each pixel.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) {
            return std::nullopt;
        }
        // Trim the transparent border of the rendered cell.
        const auto* px = static_cast<const std::uint8_t*>(s->pixels);
        // Starting from an inverted box lets the first visible pixel set all four sides; x1 stays
        // -1 when there is none.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                if (px[y * s->pitch + x * 4 + 3] != 0) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        std::optional<GlyphImage> result;
        if (x1 >= 0) {
            int w = x1 - x0 + 1, h = y1 - y0 + 1;
            if (auto slot = m_Pages.place(w, h, m_Name)) {
                GlyphImage img;
                img.m_Page = slot->first;
                img.m_X = static_cast<int>(slot->second.m_X);
                img.m_Y = static_cast<int>(slot->second.m_Y);
                img.m_Width = w;
                img.m_Height = h;
                // The rendered cell starts at min(0, minx) from the pen with the baseline `ascent` below its
                // top.
                img.m_Left = std::min(0, m.m_MinX) + x0;
                // With an ascent of 20 and the first visible row at 5, the trimmed top lies 15
                // above the baseline.
                img.m_Top = TTF_FontAscent(m_Font) - y0;
                auto bytes = img.m_Page->mutableBytes();
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        // Page rows are kPAGE_SIZE pixels apart because every page has that width,
                        // while the surface rows follow their own pitch.
                        std::size_t dst =
                            (static_cast<std::size_t>(img.m_Y + y) * kPAGE_SIZE + img.m_X + x) * 4;
                        bytes[dst + 3] = px[(y0 + y) * s->pitch + (x0 + x) * 4 + 3];
                    }
                }
                result = img;
            }
        }
        SDL_FreeSurface(s);
        return result;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
Font::~Font() = default;

int Font::size() const {
    return m_Impl->m_Size;
}
FontStyle Font::style() const {
    return m_Impl->m_Style;
}
int Font::ascent() const {
    return TTF_FontAscent(m_Impl->m_Font);
}
int Font::descent() const {
    return TTF_FontDescent(m_Impl->m_Font);
}
int Font::lineHeight() const {
    return TTF_FontLineSkip(m_Impl->m_Font);
}
int Font::underlineOffset() const {
    return std::max(1, m_Impl->m_Size / 10);
}
int Font::lineThickness() const {
    return std::max(1, m_Impl->m_Size / 14);
}
std::size_t Font::pageCount() const {
    return m_Impl->m_Pages.m_Pages.size();
}

// Missing glyphs are cached too, with zero advance. The returned reference survives later calls,
// because an unordered_map does not move its elements when it grows.
const GlyphMetrics& Font::metrics(char32_t cp) {
    auto it = m_Impl->m_Metrics.find(cp);
    if (it != m_Impl->m_Metrics.end()) {
        return it->second;
    }
    GlyphMetrics m;
    m.m_Present = TTF_GlyphIsProvided32(m_Impl->m_Font, static_cast<Uint32>(cp)) != 0;
    if (m.m_Present) {
        TTF_GlyphMetrics32(m_Impl->m_Font, static_cast<Uint32>(cp), &m.m_MinX, &m.m_MaxX, &m.m_MinY,
                           &m.m_MaxY, &m.m_Advance);
    }
    return m_Impl->m_Metrics.emplace(cp, m).first->second;
}

int Font::kerning(char32_t previous, char32_t next) {
    int k = TTF_GetFontKerningSizeGlyphs32(m_Impl->m_Font, static_cast<Uint32>(previous),
                                           static_cast<Uint32>(next));
    // Results of -1000 and below count as no kerning, while an ordinary -2 passes through.
    return k > -1000 ? k : 0;
}

int Font::measure(std::string_view utf8) {
    int width = 0;
    char32_t previous = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = nextCodepoint(utf8, pos);
        // Kerning needs a pair, so the first character has none: advances 10 and 12 with kerning
        // -1 give 21.
        if (previous) {
            width += kerning(previous, cp);
        }
        width += metrics(cp).m_Advance;
        previous = cp;
    }
    return width;
}

const GlyphImage* Font::image(char32_t cp) {
    auto it = m_Impl->m_Images.find(cp);
    if (it == m_Impl->m_Images.end()) {
        it = m_Impl->m_Images.emplace(cp, m_Impl->rasterise(cp, metrics(cp))).first;
    }
    return it->second ? &*it->second : nullptr;
}

int Font::emitGlyph(DrawList& list, const DrawKey& key, char32_t cp, Point pen, Color32 color,
                    const Affine2D& transform, const ClipRegion* clip) {
    const GlyphImage* img = image(cp);
    if (img) {
        // The rectangle is given by its bottom edge: with the pen at y = 0, a top of 15 and a
        // height of 18 put it at -3, below the baseline.
        Rect r{pen.m_X + img->m_Left, pen.m_Y + img->m_Top - img->m_Height, static_cast<float>(img->m_Width),
               static_cast<float>(img->m_Height)};
        Quad q =
            Quad::rectFromPixels(r, *img->m_Page, img->m_X, img->m_Y, img->m_Width, img->m_Height, color);
        list.addQuad(key, img->m_Page, q.transformed(transform), clip);
    }
    // The advance is returned even when nothing was drawn, so spaces still move the pen; kerning
    // is left to the caller.
    return metrics(cp).m_Advance;
}

FontLibrary::FontLibrary() : m_RegularPath(kDEFAULT_REGULAR), m_BoldPath(kDEFAULT_BOLD) {
    static const char* const kFOLDERS[] = {"/usr/share/fonts/truetype/nanum", "/usr/share/fonts/nanum",
                                           "/usr/share/fonts/naver-nanum", "/usr/local/share/fonts",
                                           "/usr/share/fonts/TTF"};
    for (const char* folder : kFOLDERS) {
        std::string regular = std::string(folder) + "/NanumGothic.ttf";
        // The first folder with the regular file wins, and bold is looked for just there. Without
        // a match the default paths stay, and a failure shows up when font() tries to open them.
        if (std::filesystem::exists(regular)) {
            m_RegularPath = regular;
            std::string bold = std::string(folder) + "/NanumGothicBold.ttf";
            m_BoldPath = std::filesystem::exists(bold) ? bold : std::string();
            break;
        }
    }
}
FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

void FontLibrary::setFontFiles(std::string regularPath, std::string boldPath) {
    m_RegularPath = std::move(regularPath);
    m_BoldPath = std::move(boldPath);
    // Callers that still hold a FontPtr keep the old font, as ownership is shared. Clearing the
    // reported paths lets a file be warned about again.
    m_Fonts.clear();
    m_ReportedMissing.clear();
}

FontPtr FontLibrary::font(int size, FontStyle style) {
    size = std::clamp(size, 1, 512);
    // The low two bits hold the style and the rest the size: 24 bold is 24 * 4 + 2 = 98. Clamping
    // first makes out-of-range sizes share an entry.
    std::uint32_t key =
        static_cast<std::uint32_t>(size) << 2 | (style.m_Bold ? 2u : 0u) | (style.m_Italic ? 1u : 0u);
    if (auto it = m_Fonts.find(key); it != m_Fonts.end()) {
        return it->second;
    }
    static std::shared_ptr<TtfUse> ttf;  // kept for the process; fonts hold it too
    if (!ttf) {
        ttf = std::make_shared<TtfUse>();
    }
    if (!ttf->m_Ok) {
        logError(std::string("font: cannot start the font engine: ") + SDL_GetError());
        return nullptr;
    }
    auto open = [&](const std::string& path) -> TTF_Font* {
        if (path.empty()) {
            return nullptr;
        }
        TTF_Font* f = TTF_OpenFont(path.c_str(), size);
        // A failed open is not cached, so later calls try the file again, but the warning for a
        // path is not repeated until setFontFiles() resets the list.
        if (!f &&
            std::find(m_ReportedMissing.begin(), m_ReportedMissing.end(), path) == m_ReportedMissing.end()) {
            m_ReportedMissing.push_back(path);
            logWarning("font: cannot open " + path + ": " + TTF_GetError());
        }
        return f;
    };
    TTF_Font* f = nullptr;
    int ttfStyle = style.m_Italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL;
    if (style.m_Bold) {
        f = open(m_BoldPath);
    }
    if (!f) {
        f = open(m_RegularPath);
        // Bold is synthesised just when the regular file stands in; a real bold file would
        // otherwise be thickened a second time.
        if (f && style.m_Bold) {
            ttfStyle |= TTF_STYLE_BOLD;
        }
    }
    if (!f) {
        return nullptr;
    }
    TTF_SetFontStyle(f, ttfStyle);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    auto impl = std::make_unique<Font::Impl>();
    impl->m_Ttf = ttf;
    // From here the Impl owns f and closes it.
    impl->m_Font = f;
    impl->m_Size = size;
    impl->m_Style = style;
    impl->m_Name = fileStem(m_RegularPath) + "-" + std::to_string(size) + (style.m_Bold ? "b" : "") +
                   (style.m_Italic ? "i" : "");
    auto font = std::make_shared<Font>(std::move(impl));
    m_Fonts.emplace(key, font);
    return font;
}

}  // namespace engine::gfx
