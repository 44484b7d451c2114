/*
 * Draws a list of screenshots as one labelled grid and saves it as a picture, and reads such a
 * list from a text file. ReadShotList turns lines into shots, which WriteContactSheet places in
 * rows by arithmetic on the layout's sizes. Everything is placed in pixels from the top-left
 * corner; Canvas converts that to the centred, y-up units of a single draw list. The list is
 * rendered and saved at the very end, so a failure before that leaves the output file untouched.
 * Failures come back as a text in the caller's error string.
 */
#include "app/sheet/contact_sheet.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/font.h"
#include "engine/gfx/offscreen_renderer.h"
#include "engine/gfx/texture.h"
#include "engine/gfx/utf8.h"

namespace sheet {
namespace {

namespace gfx = engine::gfx;

const gfx::Color32 kBACKGROUND{48, 48, 56, 255};
const gfx::Color32 kCELL{24, 24, 28, 255};
const gfx::Color32 kTEXT{235, 235, 240, 255};

// The sheet in pixels from its top-left corner, mapped to the draw list's virtual units (origin at the
// centre, y up).
struct Canvas {
    // Borrowed, so the list must outlive the canvas.
    gfx::DrawList& m_List;
    float m_Width, m_Height;

    gfx::Rect ToVirtual(float x, float y, float w, float h) const {
        // y names the top edge in pixels, but the rect starts at its bottom edge, so h is
        // subtracted too. On a sheet 100 high, y 10 and h 20 give a bottom at 50 - 10 - 20 = 20
        // and a top at 40.
        return {x - m_Width / 2, m_Height / 2 - y - h, w, h};
    }
    void Fill(float x, float y, float w, float h, gfx::Color32 color, int depth) {
        // The last number of the key sets the order: cells 0, pictures 1, text 2.
        m_List.addQuad({gfx::RenderLayer::UI, 0, 0, depth}, gfx::Texture::white(),
                       gfx::Quad::rect(ToVirtual(x, y, w, h), 0, 0, 1, 1, color));
    }
    void Picture(const gfx::TexturePtr& texture, float x, float y, float w, float h) {
        m_List.addQuad({gfx::RenderLayer::UI, 0, 0, 1}, texture,
                       gfx::Quad::rect(ToVirtual(x, y, w, h), 0, 0, 1, 1, {255, 255, 255, 255}));
    }
    // One line from (x, baseline y), cut with "..." to `maxWidth`.
    void Text(gfx::Font& font, std::string text, float x, float baseline, int maxWidth) {
        if (font.measure(text) > maxWidth) {
            std::vector<std::size_t> ends;  // byte ends of each code point
            for (std::size_t pos = 0; pos < text.size();) {
                gfx::nextCodepoint(text, pos);
                ends.push_back(pos);
            }
            // Stays as it is when not even one character fits beside the dots.
            std::string cut = "...";
            // Tries the longest prefix first, so the first fit keeps the most text. Cutting at
            // recorded ends does not split a multi-byte character.
            for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
                if (font.measure(text.substr(0, *end) + "...") <= maxWidth) {
                    cut = text.substr(0, *end) + "...";
                    break;
                }
            }
            text = cut;
        }
        float pen = x;
        std::size_t pos = 0;
        while (pos < text.size()) {
            char32_t c = gfx::nextCodepoint(text, pos);
            // emitGlyph returns the advance, which moves the pen to the next glyph.
            pen += static_cast<float>(font.emitGlyph(m_List, {gfx::RenderLayer::UI, 0, 0, 2}, c,
                                                     {pen - m_Width / 2, m_Height / 2 - baseline}, kTEXT));
        }
    }
};

}  // namespace

// The error is set when the file cannot be opened and is not cleared otherwise, so pass an empty
// string. An empty file gives an empty list without an error.
std::vector<Shot> ReadShotList(const std::string& file, std::string& error) {
    std::vector<Shot> shots;
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return shots;
    }
    for (std::string line; std::getline(in, line);) {
        if (line.empty())
            continue;
        // The first tab splits the line; later tabs stay in the label. Without one,
        // "shots/3-a.png" is labelled "3-a".
        auto tab = line.find('\t');
        if (tab == std::string::npos)
            shots.push_back({line, std::filesystem::path(line).stem().string()});
        else
            shots.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return shots;
}

// The layout needs at least one column, because the row count is divided by it.
bool WriteContactSheet(const std::vector<Shot>& shots, const std::string& title, const std::string& out,
                       std::string& error, const SheetLayout& layout) {
    if (shots.empty()) {
        error = "no screenshots";
        return false;
    }
    const int columns = std::min<int>(layout.m_Columns, static_cast<int>(shots.size()));
    // Rounds up: 13 shots in 6 columns give (13 + 5) / 6 = 3 rows.
    const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
    const int cellW = layout.m_CellWidth, cellH = layout.m_CellHeight + layout.m_LabelHeight;
    // One gap leads and one follows each column: 12 + 6 * (216 + 12) = 1380 with the defaults.
    const int width = layout.m_Gap + columns * (cellW + layout.m_Gap);
    const int height = layout.m_TitleHeight + layout.m_Gap + rows * (cellH + layout.m_Gap);

    auto renderer = gfx::OffscreenRenderer::create(width, height);
    gfx::FontPtr titleFont = gfx::FontLibrary::shared().font(30);
    gfx::FontPtr labelFont = gfx::FontLibrary::shared().font(17);
    if (!renderer || !titleFont || !labelFont) {
        error = "no offscreen surface or font";
        return false;
    }
    gfx::DrawList list;
    // The virtual size equals the pixel size, so one unit is one pixel, as ToVirtual assumes.
    list.setVirtualSize(static_cast<float>(width), static_cast<float>(height));
    list.setClearColor(kBACKGROUND);
    Canvas canvas{list, static_cast<float>(width), static_cast<float>(height)};
    canvas.Text(*titleFont, title, static_cast<float>(layout.m_Gap), 40, width - 2 * layout.m_Gap);

    std::vector<gfx::TexturePtr> keep;  // the pictures live until the sheet is drawn
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // With the defaults and 6 columns, shot 7 (counted from 0) is in column 1, row 1: x = 12 +
        // 228 = 240, y = 68 + 442 = 510.
        const float x =
            static_cast<float>(layout.m_Gap + static_cast<int>(i) % columns * (cellW + layout.m_Gap));
        const float y = static_cast<float>(layout.m_TitleHeight + layout.m_Gap +
                                           static_cast<int>(i) / columns * (cellH + layout.m_Gap));
        canvas.Fill(x, y, static_cast<float>(cellW), static_cast<float>(cellH), kCELL, 0);
        gfx::TexturePtr picture = gfx::Texture::load(shots[i].m_Path);
        // One unreadable picture fails the whole sheet. The size test also guards the divisions
        // below.
        if (!picture || picture->width() <= 0 || picture->height() <= 0) {
            error = "cannot read " + shots[i].m_Path;
            return false;
        }
        // The smaller ratio fits both directions and keeps the proportions: 1280 x 720 in 216 x
        // 384 becomes 216 x 121.5.
        const float scale =
            std::min(static_cast<float>(cellW) / static_cast<float>(picture->width()),
                     static_cast<float>(layout.m_CellHeight) / static_cast<float>(picture->height()));
        const float w = static_cast<float>(picture->width()) * scale,
                    h = static_cast<float>(picture->height()) * scale;
        canvas.Picture(picture, x + (static_cast<float>(cellW) - w) / 2, y, w, h);
        keep.push_back(std::move(picture));
        const std::string label = std::to_string(i + 1) + ". " + shots[i].m_Label;
        canvas.Text(*labelFont, label, x + 6, y + static_cast<float>(layout.m_CellHeight) + 29, cellW - 12);
    }
    if (!renderer->render(list) || !renderer->saveScreenshot(out)) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}

}  // namespace sheet
