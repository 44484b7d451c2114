/*
 * Turns a folder of SVG and PNG sprites into one packed texture and a JSON table that says where
 * each sprite lies. checkAtlasFolder looks for faults without producing output and collects as
 * many as it can, while buildAtlas does the work and stops at the first error. Both read the
 * optional settings and border files through the same helpers, so the limits on those values are
 * the same in either. The build loads the sprites as images, packs their sizes, copies the pixels
 * into place and then writes both results to the work folder.
 */
#include "tools/storypack/atlas_builder.h"

#include <fstream>

#include "engine/bundle/atomic_file.h"
#include "engine/json/json.h"
#include "tools/storypack/atlas_packer.h"
#include "tools/storypack/converters.h"
#include "tools/storypack/pack_source.h"
#include "tools/storypack/png_image.h"

namespace storypack {

namespace fs = std::filesystem;
using engine::json::Value;

namespace {

// Pixel widths of the sprite's edges; a side that the border file leaves out stays 0.
struct Border {
    int m_Left = 0, m_Right = 0, m_Top = 0, m_Bottom = 0;
};

// Reads the whole file and accepts only a JSON object at the top. Bad syntax and a top-level array
// give the same message, and the caller adds the file name.
std::optional<Value> readJson(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    auto doc = engine::json::parse(text, file.string());
    if (!doc || !doc->is_object()) {
        error = "is not a JSON object";
        return std::nullopt;
    }
    return doc;
}

std::optional<Border> readBorder(const fs::path& file, std::string& error) {
    auto doc = readJson(file, error);
    if (!doc)
        return std::nullopt;
    Border b;
    // The two arrays run in parallel, so their order must match: keys[i] fills *fields[i].
    int* fields[] = {&b.m_Left, &b.m_Right, &b.m_Top, &b.m_Bottom};
    const char* keys[] = {"left", "right", "top", "bottom"};
    for (int i = 0; i < 4; ++i) {
        auto it = doc->find(keys[i]);
        if (it == doc->end())
            continue;
        // The range is tested as long long, before the value is narrowed to int, so a number too
        // large for int is rejected and not cut down.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 8192) {
            error = std::string(keys[i]) + " must be a whole number >= 0";
            return std::nullopt;
        }
        *fields[i] = it->get<int>();
    }
    return b;
}

// A missing _atlas.json is no error and gives the PackSettings defaults; in an existing file each
// of the three keys overrides its default on its own. An empty result means a fault, described in
// error.
std::optional<PackSettings> readSettings(const fs::path& folder, std::string& error) {
    PackSettings s;
    fs::path file = folder / "_atlas.json";
    if (!fs::exists(file))
        return s;
    auto doc = readJson(file, error);
    if (!doc)
        return std::nullopt;
    if (doc->contains("padding")) {
        const Value& v = (*doc)["padding"];
        if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 64) {
            error = "padding must be 0..64";
            return std::nullopt;
        }
        s.m_Padding = v.get<int>();
    }
    if (doc->contains("powerOfTwo")) {
        if (!(*doc)["powerOfTwo"].is_boolean()) {
            error = "powerOfTwo must be true or false";
            return std::nullopt;
        }
        s.m_PowerOfTwo = (*doc)["powerOfTwo"].get<bool>();
    }
    if (doc->contains("maxSize")) {
        const Value& v = (*doc)["maxSize"];
        if (!v.is_number_integer() || v.get<int>() < 16 || v.get<int>() > 16384) {
            error = "maxSize must be 16..16384";
            return std::nullopt;
        }
        s.m_MaxSize = v.get<int>();
    }
    return s;
}

// Pairs sprite names with their border files: button.border.json gives "button". A file named just
// ".border.json" has no sprite name and is skipped. If the folder can't be opened, the error code
// overload makes the loop end at once and the list is empty.
std::vector<std::pair<std::string, fs::path>> borderFiles(const fs::path& folder) {
    std::vector<std::pair<std::string, fs::path>> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        const std::string suffix = ".border.json";
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.emplace_back(name.substr(0, name.size() - suffix.size()), e.path());
        }
    }
    return out;
}

}  // namespace

// Goes on after a fault so that one run reports several. shown is the folder name used in
// messages; folder is the path on disk.
void checkAtlasFolder(const fs::path& folder, const std::string& shown, Problems& problems) {
    auto sprites = atlasSpriteFiles(folder);
    std::string error;
    if (sprites.empty())
        problems.add(shown, "", "atlas has no sprites");
    if (!readSettings(folder, error))
        problems.add(shown + "/_atlas.json", "", error);
    std::map<std::string, int> stems;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        // Sub-folders whose names start with '_' or '.' are passed over without a problem.
        if (e.is_directory() && name[0] != '_' && name[0] != '.')
            problems.add(shown + "/" + name, "", "atlas folders hold no sub-folders");
        if (name.size() > 4 && (name.ends_with(".svg") || name.ends_with(".png"))) {
            // Counts files by name without the four-character extension. icon.svg and icon.png
            // both count for "icon", and the problem is added when the second is met, whichever
            // that is.
            if (++stems[name.substr(0, name.size() - 4)] == 2) {
                problems.add(shown + "/" + name, "",
                             "sprite '" + name.substr(0, name.size() - 4) + "' given twice (.svg and .png)");
            }
        }
    }
    for (const auto& [sprite, file] : borderFiles(folder)) {
        std::string where = shown + "/" + file.filename().string();
        auto border = readBorder(file, error);
        if (!border) {
            problems.add(where, "", error);
            continue;
        }
        // A border is found by sprite name alone, so renaming a sprite without its border file
        // ends here.
        auto it = sprites.find(sprite);
        if (it == sprites.end()) {
            problems.add(where, "", "no sprite '" + sprite + "' for this border");
            continue;
        }
        if (it->second.extension() == ".svg") {
            if (auto size = svgPixelSize(it->second, error)) {
                // Opposite borders may meet but not cross: on a sprite 100 wide, 60 + 40 passes
                // and 60 + 50 is reported.
                if (border->m_Left + border->m_Right > size->first ||
                    border->m_Top + border->m_Bottom > size->second) {
                    problems.add(where, "", "borders are larger than the sprite");
                }
            }
        }
    }
}

// names, images and rects are parallel lists, where index i means the same sprite in all three. On
// failure error holds the reason.
bool buildAtlas(const fs::path& folder, const std::string& atlasName, const fs::path& work,
                std::string& error) {
    auto settings = readSettings(folder, error);
    if (!settings)
        return false;
    std::vector<std::string> names;
    std::vector<Image> images;
    for (const auto& [name, file] : atlasSpriteFiles(folder)) {
        fs::path png = file;
        if (file.extension() == ".svg") {
            // The converted picture goes to the work folder, so the source folder is not written
            // to.
            png = work / (name + ".png");
            if (!rasteriseSvg(file, png, error)) {
                error = file.filename().string() + ": " + error;
                return false;
            }
        }
        std::string why;
        auto image = readPng(png, &why);
        if (!image) {
            error = file.filename().string() + ": " + why;
            return false;
        }
        names.push_back(name);
        images.push_back(std::move(*image));
    }
    std::vector<PackRect> rects;
    for (const auto& img : images)
        rects.push_back({img.m_Width, img.m_Height});
    // packRects fills in positions but leaves the elements in their order, so rects[i] still
    // belongs to images[i].
    auto packed = packRects(rects, *settings);
    if (!packed) {
        error = "sprites do not fit in " + std::to_string(settings->m_MaxSize) + " x " +
                std::to_string(settings->m_MaxSize);
        return false;
    }
    Image texture(packed->m_Width, packed->m_Height);
    Value sprites = Value::array();
    auto borders = borderFiles(folder);
    for (std::size_t i = 0; i < images.size(); ++i) {
        texture.blit(images[i], rects[i].m_X, rects[i].m_Y);
        // Starts at zero for each sprite, so one without a border file gets four zeros in the
        // table and never the values of the sprite before it.
        Border border;
        for (const auto& [sprite, file] : borders) {
            if (sprite == names[i]) {
                auto b = readBorder(file, error);
                if (!b)
                    return false;
                border = *b;
            }
        }
        sprites.push_back({{"name", names[i]},
                           {"x", rects[i].m_X},
                           {"y", rects[i].m_Y},
                           {"w", rects[i].m_W},
                           {"h", rects[i].m_H},
                           {"left", border.m_Left},
                           {"right", border.m_Right},
                           {"top", border.m_Top},
                           {"bottom", border.m_Bottom}});
    }
    Value table = {{"texture", atlasName},
                   {"width", texture.m_Width},
                   {"height", texture.m_Height},
                   {"sprites", std::move(sprites)}};
    std::string json = engine::json::dump(table);
    // The table is written only once the texture has been written. The byte view points into json,
    // which must stay alive and unchanged during the call.
    if (!writePng(work / "texture.png", texture) ||
        !engine::bundle::writeFileAtomically(
            work / "table.asset", {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()})) {
        error = "cannot write the atlas output";
        return false;
    }
    return true;
}

}  // namespace storypack
