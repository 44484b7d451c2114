#pragma once
// An atlas: one texture named like the atlas and a table of named sprite rectangles with slice borders.
// Text format (`<Name>.asset`) is described in engine/gfx/README.md.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/texture.h"

namespace engine::gfx {

struct SpriteRect {
    std::string m_Name;
    // Rectangle in texture pixels, x from the left edge, y from the TOP edge (as the packed PNG is stored).
    int m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
    // Slice borders in pixels (0 = no border on that side).
    int m_Left = 0, m_Right = 0, m_Top = 0, m_Bottom = 0;
    // Optional pivot, 0..1 across the rectangle, (0, 0) at the bottom-left.
    std::optional<float> m_PivotX, m_PivotY;

    bool hasBorders() const { return m_Left > 0 || m_Right > 0 || m_Top > 0 || m_Bottom > 0; }
};

class Atlas;
using AtlasPtr = std::shared_ptr<Atlas>;

class Atlas {
public:
    // Resolves the "texture" entry of the atlas file to a texture; nullptr when it cannot be loaded.
    using TextureLoader = std::function<TexturePtr(std::string_view texturePath)>;

    // Parses atlas text. The atlas and its texture both get `name`. Malformed text, a texture that does
    // not load, or a sprite outside the texture gives nothing (or drops that sprite) and a log line.
    static AtlasPtr parse(std::string_view text, std::string name, const TextureLoader& loadTexture);
    // Reads `<dir>/<Name>.asset`; the texture path inside is relative to the asset's folder.
    static AtlasPtr load(const std::string& assetPath);
    // An atlas built in code (tests, the gallery, generated atlases).
    static AtlasPtr make(std::string name, TexturePtr texture, std::vector<SpriteRect> sprites);

    const std::string& name() const { return m_Name; }
    const TexturePtr& texture() const { return m_Texture; }

    // The named sprite or nullptr; an unknown name writes one log line per atlas and name.
    const SpriteRect* find(std::string_view spriteName) const;
    bool contains(std::string_view spriteName) const;
    std::vector<std::string> spriteNames() const;

private:
    std::string m_Name;
    TexturePtr m_Texture;
    std::map<std::string, SpriteRect, std::less<>> m_Sprites;
    mutable std::vector<std::string> m_ReportedMissing;
};

}  // namespace engine::gfx
