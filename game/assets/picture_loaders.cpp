/*
 * Sets the loader that decodes an entry's bytes into a texture carrying the entry's name; a static
 * flag makes repeat calls return early.
 */
#include "game/assets/picture_loaders.h"

#include <string>

#include "engine/bundle/asset_loaders.h"
#include "engine/gfx/texture.h"

void RegisterPictureLoaders() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    engine::bundle::AssetLoaders::set<engine::gfx::Texture>([](const engine::bundle::AssetData& data) {
        return engine::gfx::Texture::decode(data.m_Bytes, std::string(data.m_Name));
    });
}
