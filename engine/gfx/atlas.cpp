/*
 * Turns atlas text into a texture plus a table of named sprite rectangles, then answers lookups by
 * name. Loading reads the file and supplies a texture resolver, parsing checks the entries against
 * the loaded texture, and both code-built and parsed atlases are finished by the same factory, the
 * one place that fills the table. After that the table does not change. An unreadable file or a
 * missing texture gives a null atlas, while a bad sprite entry costs just that sprite.
 */
#include "engine/gfx/atlas.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/gfx/sdl_rw.h"
#include "engine/json/json.h"

namespace engine::gfx {

namespace {

// Missing and non-numeric fields both read as 0. For a border that means none, while a missing w
// or h later fails the size check.
int intField(const json::Value& v, const char* key) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_number()) {
        return 0;
    }
    return it->get<int>();
}

// Keeps an absent pivot apart from 0, which is a real value: the left or bottom edge.
std::optional<float> optionalFloat(const json::Value& v, const char* key) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_number()) {
        return std::nullopt;
    }
    return it->get<float>();
}

}  // namespace

AtlasPtr Atlas::make(std::string name, TexturePtr texture, std::vector<SpriteRect> sprites) {
    auto atlas = std::make_shared<Atlas>();
    atlas->m_Name = std::move(name);
    atlas->m_Texture = std::move(texture);
    if (atlas->m_Texture) {
        // Renames the caller's texture object itself, since the pointer is shared.
        atlas->m_Texture->setName(atlas->m_Name);
    }
    for (auto& s : sprites) {
        // A repeated name overwrites, so the last entry wins.
        atlas->m_Sprites[s.m_Name] = s;
    }
    return atlas;
}

AtlasPtr Atlas::parse(std::string_view text, std::string name, const TextureLoader& loadTexture) {
    auto doc = json::parse(text, "atlas " + name);
    if (!doc || !doc->is_object()) {
        logWarning("atlas " + name + ": not a JSON object");
        return nullptr;
    }
    auto tex = doc->find("texture");
    if (tex == doc->end() || !tex->is_string()) {
        logWarning("atlas " + name + ": no texture entry");
        return nullptr;
    }
    // The texture is loaded before the sprites are read because its size bounds them. An empty
    // loader counts as a failed load.
    TexturePtr texture = loadTexture ? loadTexture(tex->get<std::string>()) : nullptr;
    if (!texture) {
        logWarning("atlas " + name + ": texture " + tex->get<std::string>() + " does not load");
        return nullptr;
    }
    std::vector<SpriteRect> sprites;
    auto list = doc->find("sprites");
    if (list != doc->end() && list->is_array()) {
        for (const auto& entry : *list) {
            auto nameIt = entry.find("name");
            if (!entry.is_object() || nameIt == entry.end() || !nameIt->is_string()) {
                logWarning("atlas " + name + ": sprite entry without a name skipped");
                continue;
            }
            SpriteRect s;
            s.m_Name = nameIt->get<std::string>();
            s.m_X = intField(entry, "x");
            s.m_Y = intField(entry, "y");
            s.m_Width = intField(entry, "w");
            s.m_Height = intField(entry, "h");
            s.m_Left = std::max(0, intField(entry, "left"));
            s.m_Right = std::max(0, intField(entry, "right"));
            s.m_Top = std::max(0, intField(entry, "top"));
            s.m_Bottom = std::max(0, intField(entry, "bottom"));
            s.m_PivotX = optionalFloat(entry, "pivotX");
            s.m_PivotY = optionalFloat(entry, "pivotY");
            // The right and bottom edges are exclusive: on a 256-wide texture x = 200 with w = 56
            // is kept and w = 57 is dropped.
            bool inside = s.m_X >= 0 && s.m_Y >= 0 && s.m_Width > 0 && s.m_Height > 0 &&
                          s.m_X + s.m_Width <= texture->width() && s.m_Y + s.m_Height <= texture->height();
            if (!inside) {
                logWarning("atlas " + name + ": sprite " + s.m_Name + " lies outside the texture, skipped");
                continue;
            }
            sprites.push_back(std::move(s));
        }
    }
    return make(std::move(name), std::move(texture), std::move(sprites));
}

AtlasPtr Atlas::load(const std::string& assetPath) {
    auto bytes = readWholeFile(assetPath);
    if (!bytes) {
        logWarning("atlas: cannot read " + assetPath);
        return nullptr;
    }
    std::filesystem::path folder = std::filesystem::path(assetPath).parent_path();
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return parse(text, fileStem(assetPath), [&](std::string_view texturePath) {
        // Packed atlases name their texture like the atlas, without the picture's extension.
        std::filesystem::path file = folder / texturePath;
        // The path is tried as written first; only a missing file without an extension gets one,
        // so Icons becomes Icons.png.
        if (!std::filesystem::exists(file) && !file.has_extension())
            file += ".png";
        return Texture::load(file.string());
    });
}

const SpriteRect* Atlas::find(std::string_view spriteName) const {
    auto it = m_Sprites.find(spriteName);
    if (it != m_Sprites.end()) {
        // Points into the atlas's own map, so it is valid as long as the atlas lives.
        return &it->second;
    }
    if (std::find(m_ReportedMissing.begin(), m_ReportedMissing.end(), spriteName) ==
        m_ReportedMissing.end()) {
        m_ReportedMissing.emplace_back(spriteName);
        logError("atlas " + m_Name + ": no sprite named " + std::string(spriteName));
    }
    return nullptr;
}

bool Atlas::contains(std::string_view spriteName) const {
    return m_Sprites.find(spriteName) != m_Sprites.end();
}

std::vector<std::string> Atlas::spriteNames() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [n, s] : m_Sprites) {
        names.push_back(n);
    }
    return names;
}

}  // namespace engine::gfx
