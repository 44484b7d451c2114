/*
 * Fetches stage pictures and atlases, and answers a failure with a warning in the log and a null
 * pointer. VNTools::ResourcePath decides whether LoadTexture reads a built-in file or asks the
 * installed loader, while LoadAtlas goes to its loader in either mode.
 */
#include "game/stage/vn_stage_resources.h"

#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "game/story/vn_tools.h"

namespace VNStageResources {
namespace {

// A function-local static is built on first use, so installing a loader does not depend on the
// order in which static objects are initialized.
TextureLoader& Textures() {
    static TextureLoader loader;
    return loader;
}
AtlasLoader& Atlases() {
    static AtlasLoader loader;
    return loader;
}

}  // namespace

void SetTextureLoader(TextureLoader loader) {
    Textures() = std::move(loader);
}
void SetAtlasLoader(AtlasLoader loader) {
    Atlases() = std::move(loader);
}

engine::gfx::TexturePtr LoadTexture(std::string_view bundle, std::string_view path) {
    engine::gfx::TexturePtr texture;
    if (VNTools::ResourcePath == VNTools::kRESOURCE_PATH::ResourcesFolder) {
        if (auto file = engine::Resources::resolve(path, {".png"}))
            texture = engine::gfx::Texture::load(file->string());
    } else if (Textures()) {
        // "Textures/BG/bg_room" is requested as "Textures/BG/bg_room.png". With no loader
        // installed this branch is skipped and the warning below follows.
        texture = Textures()(bundle, std::string(path) + ".png");
    }
    if (!texture)
        engine::logWarning("No picture " + std::string(path) + " in " + std::string(bundle));
    return texture;
}

engine::gfx::AtlasPtr LoadAtlas(std::string_view atlasName) {
    engine::gfx::AtlasPtr atlas = Atlases() ? Atlases()(atlasName) : nullptr;
    if (!atlas)
        engine::logWarning("No atlas " + std::string(atlasName));
    return atlas;
}

}  // namespace VNStageResources
