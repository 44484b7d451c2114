/*
 * Plugs the game's services into the story stage through replaceable callbacks, so the stage code
 * needs no direct link to them. Install first makes textures and atlases loadable from content
 * bundles, then hands over callbacks for texts, names, pictures, sound effects and story files.
 * Those callbacks fetch their managers when they are called, not when they are installed.
 * Uninstall takes the callbacks back but leaves the asset loaders and the unload step registered.
 */
#include "game/stage/hooks/story_stage_hooks.h"

#include <string>

#include "engine/bundle/asset_loaders.h"
#include "engine/bundle/bundle.h"
#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/gfx/atlas.h"
#include "engine/gfx/texture.h"
#include "engine/res/resources.h"
#include "game/frame/enum_value.h"
#include "game/services/sound_manager.h"
#include "game/stage/script/vn_stage_text.h"
#include "game/stage/vn_stage_resources.h"
#include "game/stage/vn_stage_sound.h"
#include "game/story/vn_story_parse.h"
#include "game/tables/josa.h"
#include "game/tables/k_bundle.h"
#include "game/tables/localization_settings.h"
#include "game/tables/resource_manager.h"
#include "game/tables/text_manager.h"
#include "game/user/data_manager.h"

namespace StoryStageHooks {
namespace {

namespace gfx = engine::gfx;
namespace bundle = engine::bundle;

constexpr const char* kATLAS_FOLDER = "Atlas/";

// Builds a bundle key from a name known only at run time; only m_Name is filled in, the other
// members keep their defaults.
EnumValue BundleName(std::string_view name) {
    EnumValue value;
    value.m_Name = name;
    return value;
}

// Gives an empty string while there is no TextManager, so stage text can be asked for before the
// tables exist.
std::string TextOrEmpty(bool local, int code) {
    if (!TextManager::HasInstance())
        return {};
    return local ? TextManager::Instance()->GetLocalText(code) : TextManager::Instance()->GetBundleText(code);
}

gfx::TexturePtr LoadBundleTexture(std::string_view bundleName, std::string_view assetPath) {
    return ResourceManager::Instance()->LoadBundle<gfx::Texture>(BundleName(bundleName), assetPath, "");
}

// The folder and extension are added here, so callers pass the bare name: "Common" is loaded as
// "Atlas/Common" with ".asset".
gfx::AtlasPtr LoadBundleAtlas(std::string_view atlasName) {
    return ResourceManager::Instance()->LoadBundle<gfx::Atlas>(
        kBUNDLE::Atlas, std::string(kATLAS_FOLDER) + std::string(atlasName), ".asset");
}

}  // namespace

void RegisterPictureAssetLoaders() {
    if (!bundle::AssetLoaders::find(bundle::assetTypeKey<gfx::Texture>())) {
        bundle::AssetLoaders::set<gfx::Texture>([](const bundle::AssetData& data) {
            return gfx::Texture::decode(data.m_Bytes, std::string(data.m_Name));
        });
    }
    // Checked separately from the texture loader, so a type that was registered elsewhere keeps
    // its loader while the other one is still added.
    if (!bundle::AssetLoaders::find(bundle::assetTypeKey<gfx::Atlas>())) {
        bundle::AssetLoaders::set<gfx::Atlas>([](const bundle::AssetData& data) -> gfx::AtlasPtr {
            const std::string_view text(reinterpret_cast<const char*>(data.m_Bytes.data()),
                                        data.m_Bytes.size());
            // The callback holds data by reference, so it is valid only while this loader call
            // runs and must not be kept for later.
            return gfx::Atlas::parse(text, std::string(data.m_Name), [&data](std::string_view texturePath) {
                // The packed texture is named without its extension.
                std::string path(texturePath);
                // A dot anywhere in the path counts as an extension: "ui_01" becomes "ui_01.png",
                // while "ui_01.tga" is left alone.
                if (path.find('.') == std::string::npos)
                    path += ".png";
                auto bytes = data.m_ReadSibling ? data.m_ReadSibling(path) : std::nullopt;
                // A missing texture is logged and passed to the parser as a null texture instead
                // of throwing.
                if (!bytes) {
                    engine::logWarning("atlas " + std::string(data.m_Name) + ": no texture " + path + " in " +
                                       std::string(data.m_BundleName));
                    return gfx::TexturePtr();
                }
                return gfx::Texture::decode(*bytes, std::string(data.m_Name));
            });
        });
    }
}

// Calling it again just replaces the callbacks.
void Install() {
    RegisterPictureAssetLoaders();
    // Pictures made from a loaded bundle go with the engine's unload of unused assets, like cached ones.
    static const bool kBUNDLE_OBJECTS_TRIMMED = [] {
        // Runs inside a static initialiser, so repeated installs add the unload step once per
        // process rather than stacking copies.
        engine::Resources::addUnloadStep([] { return bundle::Bundle::trimUnreferencedObjects(); });
        return true;
    }();
    (void)kBUNDLE_OBJECTS_TRIMMED;

    VNStageText& text = VNStageText::Get();
    text.IsKorean = [] { return LocalizationSettings::Instance()->GetCurrentLanguage() == "Korean"; };
    // The user record can be null, in which case the name is empty.
    text.UserName = [] {
        const UserData* user = DataManager::Instance().GetUserData();
        return user ? user->Name() : std::string();
    };
    text.LocalUserName = [] { return DataManager::Instance().PrologueName; };
    text.BundleText = [](int code) { return TextOrEmpty(false, code); };
    text.LocalText = [](int code) { return TextOrEmpty(true, code); };
    text.ReplaceJosa = [](const std::string& line) { return Josa::ReplaceJosa(line); };

    VNStageResources::SetTextureLoader(LoadBundleTexture);
    VNStageResources::SetAtlasLoader(LoadBundleAtlas);

    // Without a SoundManager the effect is dropped silently.
    VNStageSound::SetEffectPlayer([](std::string_view clipName) {
        if (SoundManager::HasInstance())
            SoundManager::Instance()->PlayEffect(std::string(clipName));
    });

    VNStoryParse::SetBundleTextReader(
        [](std::string_view bundleName, std::string_view path) -> std::optional<std::string> {
            return ResourceManager::Instance()->LoadBundleJson(bundleName, path);
        });
}

// A null function takes each loader, player and reader out again; the text callbacks go together
// through Reset.
void Uninstall() {
    VNStageText::Reset();
    VNStageResources::SetTextureLoader(nullptr);
    VNStageResources::SetAtlasLoader(nullptr);
    VNStageSound::SetEffectPlayer(nullptr);
    VNStoryParse::SetBundleTextReader(nullptr);
}

}  // namespace StoryStageHooks
