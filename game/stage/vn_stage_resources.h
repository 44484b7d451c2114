#pragma once
// Pictures and atlases of the stage. In the bundle mode they come from the downloaded content through the
// installed loaders (asset path + ".png" in the named bundle); in the resources-folder mode from the
// application's built-in resources by the bare path. Nothing comes back for a missing picture.
#include <functional>
#include <string>
#include <string_view>

#include "engine/gfx/atlas.h"
#include "engine/gfx/texture.h"

namespace VNStageResources {

using TextureLoader =
    std::function<engine::gfx::TexturePtr(std::string_view bundle, std::string_view assetPath)>;
using AtlasLoader = std::function<engine::gfx::AtlasPtr(std::string_view atlasName)>;

void SetTextureLoader(TextureLoader loader);
void SetAtlasLoader(AtlasLoader loader);

// The picture named by the path's last part ("Textures/BG/bg_room" -> "bg_room").
engine::gfx::TexturePtr LoadTexture(std::string_view bundle, std::string_view path);
engine::gfx::AtlasPtr LoadAtlas(std::string_view atlasName);

}  // namespace VNStageResources
