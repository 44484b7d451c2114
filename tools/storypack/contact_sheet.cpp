/*
 * Draws the pack's pictures as PNG sheets to look over. One SheetWriter serves the whole run: it
 * loads or rasterises pictures, lays them out in a grid of cells and owns a scratch folder that
 * lasts as long as it does. The bundle pictures come first, then the characters with their faces,
 * then the atlases, which skip the grid and are each shown whole. A picture that cannot be loaded
 * is noted and passed over, so one run can list several faults, and the result is success only if
 * the list ends empty.
 */
#include "tools/storypack/contact_sheet.h"

#include <fstream>
#include <random>
#include <regex>

#include "engine/json/json.h"
#include "tools/storypack/atlas_builder.h"
#include "tools/storypack/converters.h"
#include "tools/storypack/face_composite.h"
#include "tools/storypack/png_image.h"

namespace storypack {

namespace fs = std::filesystem;

namespace {

// In pixels, except the column count. A full row takes 6 * (256 + 8) + 8 = 1592 pixels.
constexpr int kCELL = 256;
constexpr int kGAP = 8;
constexpr int kCOLUMNS = 6;

// Shrinks to fit a square box, keeping the proportions; the cap of 1.0 means small pictures are
// not enlarged. A 1024x512 picture in a box of 256 gets the scale min(0.25, 0.5) = 0.25 and
// becomes 256x128.
Image scaleToFit(const Image& src, int box) {
    double s = std::min(
        1.0, std::min(static_cast<double>(box) / src.m_Width, static_cast<double>(box) / src.m_Height));
    // Very thin pictures would lose a side altogether: 2000x3 at a scale of 0.128 gives a height
    // of 0, raised here to 1.
    int w = std::max(1, static_cast<int>(src.m_Width * s)),
        h = std::max(1, static_cast<int>(src.m_Height * s));
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Each output pixel copies the one source pixel it falls on, without blending: at a
            // scale of 0.25, x = 10 takes column 40. The clamp keeps rounding in the division from
            // stepping past the last column or row.
            int sx = std::min(src.m_Width - 1, static_cast<int>(x / s)),
                sy = std::min(src.m_Height - 1, static_cast<int>(y / s));
            std::memcpy(out.at(x, y), src.at(sx, sy), 4);
        }
    }
    return out;
}

void checkerboard(Image& img) {
    for (int y = 0; y < img.m_Height; ++y) {
        for (int x = 0; x < img.m_Width; ++x) {
            // Squares of 16 pixels in two light greys, fully opaque, so that transparent parts of
            // a picture drawn on top can be told from white ones.
            std::uint8_t v = ((x / 16 + y / 16) % 2) ? 200 : 235;
            std::uint8_t* p = img.at(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
}

// The picture is kept at full size until write() scales it, because the index lists the original
// dimensions.
struct Cell {
    std::string m_Label;
    Image m_Image;
};

class SheetWriter {
public:
    SheetWriter(const PackSource& pack, const fs::path& out, Problems& problems)
        : m_Pack(pack), m_Out(out), m_Problems(problems) {
        std::random_device rd;
        // The random suffix keeps runs that share an output folder from using the same scratch
        // folder.
        m_Work = out / (".work-" + std::to_string(rd()));
        fs::create_directories(m_Work);
    }
    // The error_code form is used so that a failed removal does not throw out of the destructor.
    ~SheetWriter() {
        std::error_code ec;
        fs::remove_all(m_Work, ec);
    }

    // Loads an item as pixels: an SVG is rasterised into the scratch folder first, a PNG is read
    // where it lies. On failure the fault is added under the item's source path and nothing is
    // returned, so callers only need to skip it.
    std::optional<Image> picture(const SourceItem& item) {
        fs::path png = item.m_Source;
        std::string error;
        if (item.m_Kind == SourceKind::Svg) {
            png = m_Work / ("p" + std::to_string(m_Counter++) + ".png");
            if (!rasteriseSvg(item.m_Source, png, error)) {
                m_Problems.add(m_Pack.shown(item.m_SourceRel), "", error);
                return std::nullopt;
            }
        }
        auto img = readPng(png, &error);
        if (!img)
            m_Problems.add(m_Pack.shown(item.m_SourceRel), "", error);
        return img;
    }

    // Lays the cells out row by row and writes the sheet with a text index beside it. With no
    // cells it writes nothing and still succeeds.
    bool write(const std::string& name, std::vector<Cell>& cells) {
        if (cells.empty())
            return true;
        // Fewer than six cells narrow the sheet instead of leaving blank columns. Rows round up: 8
        // cells give 6 columns and (8 + 5) / 6 = 2 rows.
        int cols = std::min<int>(kCOLUMNS, static_cast<int>(cells.size()));
        int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
        Image sheet(cols * (kCELL + kGAP) + kGAP, rows * (kCELL + kGAP) + kGAP);
        sheet.fill(60, 60, 70, 255);
        std::string index;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Cell 7 of a six-column sheet is in column 1, row 1 counting from 0, so its corner is
            // at 8 + 264 = 272 both ways. The index counts from 1, row first, and lists it as
            // "2,2".
            int cx = kGAP + static_cast<int>(i % cols) * (kCELL + kGAP);
            int cy = kGAP + static_cast<int>(i / cols) * (kCELL + kGAP);
            Image back(kCELL, kCELL);
            checkerboard(back);
            sheet.blit(back, cx, cy);
            Image thumb = scaleToFit(cells[i].m_Image, kCELL);
            // Centres the thumbnail: one of 256x128 sits 64 pixels below the top of its cell.
            sheet.blendOver(thumb, cx + (kCELL - thumb.m_Width) / 2, cy + (kCELL - thumb.m_Height) / 2);
            index += std::to_string(i / cols + 1) + "," + std::to_string(i % cols + 1) + " " +
                     cells[i].m_Label + " (" + std::to_string(cells[i].m_Image.m_Width) + "x" +
                     std::to_string(cells[i].m_Image.m_Height) + ")\n";
        }
        ++m_Sheets;
        std::ofstream(m_Out / (name + ".txt")) << index;
        return writePng(m_Out / (name + ".png"), sheet);
    }

    // Held by reference, as is the problem list, so both must outlive the writer.
    const PackSource& m_Pack;
    fs::path m_Out, m_Work;
    Problems& m_Problems;
    // Numbers the scratch files and folders, so no two pictures or atlases of a run share a name.
    int m_Counter = 0;
    std::size_t m_Sheets = 0;
};

bool isPicture(const SourceItem& i) {
    return (i.m_Kind == SourceKind::Svg || i.m_Kind == SourceKind::Copy) && i.m_AssetPath.ends_with(".png");
}

// Reads where a character's face goes on its body. A missing x or y counts as 0; found tells a
// real offset of 0,0 from a layout that is absent, does not parse or has no face object.
std::pair<int, int> faceOffset(const PackSource& pack, const std::string& folderRel, bool& found) {
    std::ifstream in(pack.m_Root / folderRel / "_layout.json", std::ios::binary);
    found = false;
    if (!in)
        return {0, 0};
    std::string text{std::istreambuf_iterator<char>(in), {}};
    auto doc = engine::json::parse(text, "_layout.json");
    if (!doc || !doc->is_object() || !doc->contains("face") || !(*doc)["face"].is_object())
        return {0, 0};
    const auto& f = (*doc)["face"];
    found = true;
    return {f.value("x", 0), f.value("y", 0)};
}

}  // namespace

bool writeContactSheets(const PackSource& pack, const fs::path& out, Problems& problems,
                        std::size_t& sheetCount) {
    fs::create_directories(out);
    SheetWriter writer(pack, out, problems);
    struct Group {
        const char* sheet;
        const char* bundle;
        const char* folder;
    };
    for (const Group& g :
         {Group{"backgrounds", "bg", "Textures/BG/"}, Group{"illustrations", "illust", "Textures/Illust/"},
          Group{"screen-effects", "screeneffect", "Textures/ScreenEffect/"}}) {
        std::vector<Cell> cells;
        for (const auto& item : pack.m_Items) {
            // The rfind call with position 0 is a prefix test: the asset must lie under the
            // group's folder.
            if (item.m_Area != Area::Bundles || item.m_Bundle != g.bundle || !isPicture(item) ||
                item.m_AssetPath.rfind(g.folder, 0) != 0) {
                continue;
            }
            if (auto img = writer.picture(item))
                cells.push_back({item.m_AssetPath, std::move(*img)});
        }
        writer.write(g.sheet, cells);
    }

    // Characters: every face painted into body_0 at the character's face offset.
    static const std::regex kCHAR(R"(^Textures/Character/(Char_[0-9]+)/(body|face)_([0-9]+)\.png$)");
    // Character name, then "body" or "face", then number: Textures/Character/Char_12/face_3.png
    // lands in chars["Char_12"]["face"][3]. The integer key sorts face_2 before face_10. The
    // pointers refer into pack.m_Items.
    std::map<std::string, std::map<std::string, std::map<int, const SourceItem*>>> chars;
    for (const auto& item : pack.m_Items) {
        std::smatch m;
        if (item.m_Bundle == "character" && isPicture(item) && std::regex_match(item.m_AssetPath, m, kCHAR)) {
            chars[m[1].str()][m[2].str()][std::stoi(m[3].str())] = &item;
        }
    }
    for (auto& [who, parts] : chars) {
        std::vector<Cell> cells;
        // Indexing creates an empty map for a character that has only faces, so the lookup then
        // simply finds nothing.
        auto body = parts["body"].find(0);
        if (body == parts["body"].end()) {
            problems.add(pack.shown("bundles/character/Textures/Character/" + who), "", "has no body_0");
            continue;
        }
        auto bodyImage = writer.picture(*body->second);
        if (!bodyImage)
            continue;
        bool found = false;
        auto [fx, fy] = faceOffset(pack, "bundles/character/Textures/Character/" + who, found);
        // The faces are still drawn, at 0,0, but the added problem makes the whole command fail.
        if (!found) {
            problems.add(pack.shown("bundles/character/Textures/Character/" + who + "/_layout.json"), "",
                         "missing: the sheet needs the face offset");
        }
        for (auto& [number, bodyItem] : parts["body"]) {
            if (auto img = writer.picture(*bodyItem))
                cells.push_back({bodyItem->m_AssetPath, std::move(*img)});
        }
        for (auto& [number, faceItem] : parts["face"]) {
            auto face = writer.picture(*faceItem);
            if (!face)
                continue;
            // A fresh copy for each face; painting into bodyImage itself would leave earlier faces
            // under later ones.
            Image composite = *bodyImage;
            compositeFace(composite, *face, fx, fy);
            cells.push_back({"body_0 + face_" + std::to_string(number), std::move(composite)});
        }
        writer.write("character-" + who, cells);
    }

    for (const auto& item : pack.m_Items) {
        if (item.m_Kind != SourceKind::Atlas)
            continue;
        std::string name = fs::path(item.m_AssetPath).stem().string();
        fs::path work = writer.m_Work / ("atlas-" + std::to_string(writer.m_Counter++));
        fs::create_directories(work);
        std::string error;
        if (!buildAtlas(item.m_Source, name, work, error)) {
            problems.add(pack.shown(item.m_SourceRel), "", error);
            continue;
        }
        auto texture = readPng(work / "texture.png");
        if (!texture)
            continue;
        // Drawn at full size with no scaling, so the checkerboard is as large as the texture.
        Image sheet(texture->m_Width, texture->m_Height);
        checkerboard(sheet);
        sheet.blendOver(*texture, 0, 0);
        // The prefix keeps a package atlas from overwriting another atlas with the same file name.
        std::string prefix = item.m_Area == Area::Package ? "package-atlas-" : "atlas-";
        writePng(out / (prefix + name + ".png"), sheet);
        // Atlases do not pass through write(), which counts the other sheets.
        ++writer.m_Sheets;
    }
    sheetCount = writer.m_Sheets;
    return problems.empty();
}

}  // namespace storypack
