/*
 * Turns item codes, character indexes and states into sprite names and texture paths and puts the
 * pictures on widgets. The shared path for sprites is SetSprite(), which switches the atlas first
 * when one is named and otherwise relies on the atlas the sprite already has. Textures go through
 * SetTexture(), which leaves the widget alone when nothing loads. Both get their content through
 * FindBundle(), which finds nothing unless the bundle type is Server. Parsed atlases stay in
 * m_Atlases until Clear(), which belongs after a bundle unload.
 */
#include "game/assets/sprite_manager.h"

#include <algorithm>

#include "engine/bundle/asset_path.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "game/assets/bundle_manager.h"
#include "game/tables/asset_bundle_setting.h"
#include "game/tables/k_bundle.h"
#include "game/tables/localization_settings.h"
#include "game/tables/table_manager.h"
#include "game/user/data_manager.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Null when bundles do not come from the server, or before there is a BundleManager. Callers pass
// enum names such as "Atlas", which are looked up as "atlas".
std::shared_ptr<engine::bundle::Bundle> FindBundle(std::string_view bundle) {
    if (AssetBundleSetting::Instance()->GetBundleType() != AssetBundleSetting::kBUNDLE_TYPE::Server)
        return nullptr;
    if (!BundleManager::HasInstance())
        return nullptr;
    return BundleManager::Instance()->GetBundle(Lower(bundle));
}

std::string FullPath(std::string_view path) {
    // Joined without a separator, so a slash between the two has to come from the setting or the
    // path.
    return AssetBundleSetting::Instance()->m_BundleResourcePath + std::string(path);
}

std::string TwoDigits(int value) {
    return engine::format("{0:00}", value);
}

}  // namespace

engine::gfx::AtlasPtr SpriteManager::LoadAtlasFrom(std::string_view bundleName, std::string_view assetPath,
                                                   std::string_view atlasName) {
    auto bundle = FindBundle(bundleName);
    if (!bundle)
        return nullptr;
    // The bundle part is lowered as in FindBundle(), so "Atlas" and "atlas" share one entry; the
    // asset path keeps its case.
    std::string key = Lower(bundleName) + "/" + std::string(assetPath);
    if (auto it = m_Atlases.find(key); it != m_Atlases.end()) {
        // A reloaded bundle makes new atlases; a kept one is only good while its bundle is the same.
        if (it->second && bundle->isLoaded())
            return it->second;
    }
    auto text = bundle->readText(assetPath);
    if (!text) {
        engine::logWarning("No atlas " + std::string(assetPath) + " in the bundle " + bundle->name());
        return nullptr;
    }
    // Keeps the trailing slash: "a/b/X.asset" gives "a/b/". Without any slash, npos + 1 wraps to 0
    // and the folder is empty.
    std::string folder(assetPath.substr(0, assetPath.rfind('/') + 1));
    auto atlas = engine::gfx::Atlas::parse(*text, std::string(atlasName), [&](std::string_view texturePath) {
        std::string path = folder + std::string(texturePath);
        // A bare stem names the picture beside the atlas file, which shares that stem.
        if (!engine::bundle::hasExtension(path) && bundle->contains(path + ".png"))
            path += ".png";
        return bundle->load<engine::gfx::Texture>(path);
    });
    // A failed parse is not kept, so the next call tries again.
    if (atlas)
        m_Atlases[key] = atlas;
    return atlas;
}

// The name serves as file stem and as the name given to the parser: "Item" becomes
// "Atlas/Item.asset" behind the resource path.
engine::gfx::AtlasPtr SpriteManager::LoadAtlas(std::string_view atlasName) {
    return LoadAtlasFrom(engine::enumName(kBUNDLE::Atlas),
                         FullPath(std::string(kATLAS_FOLDER) + std::string(atlasName) + ".asset"), atlasName);
}

engine::gfx::TexturePtr SpriteManager::LoadTexture(std::string_view bundleName, std::string_view path) {
    auto bundle = FindBundle(bundleName);
    if (!bundle)
        return nullptr;
    // The extension is added here, so callers pass paths without it.
    return bundle->load<engine::gfx::Texture>(FullPath(path) + ".png");
}

void SpriteManager::UpdateAtlas(engine::ui::Sprite* sprite, std::string_view atlasName) {
    if (!sprite)
        return;
    const auto& current = sprite->atlas();
    // Compares the name of the atlas's texture, not of the atlas. Where the two differ,
    // LoadAtlas() is asked again and usually answers from m_Atlases.
    if (current && current->texture() && current->texture()->name() == atlasName)
        return;
    sprite->setAtlas(LoadAtlas(atlasName));
}

// Only ever shrinks: a sprite that already fits in a square of `size` keeps its dimensions.
void SpriteManager::UpdateMaxSize(engine::ui::Sprite* sprite, int size) {
    if (!sprite || size <= 0)
        return;
    int width = sprite->width(), height = sprite->height();
    if (width <= size && height <= size)
        return;
    if (width <= 0 || height <= 0)
        return;
    // The tighter side decides and the proportions stay: 200x100 with size 50 takes min(0.25, 0.5)
    // = 0.25 and becomes 50x25.
    float scale = std::min(static_cast<float>(size) / width, static_cast<float>(size) / height);
    sprite->setSize(static_cast<int>(width * scale), static_cast<int>(height * scale));
}

// Sets the width to exactly `size` and scales the height with it, so unlike UpdateMaxSize() it
// also enlarges: 50x20 with size 100 becomes 100x40.
void SpriteManager::UpdateMaxHorizontalSize(engine::ui::Sprite* sprite, int size) {
    if (!sprite || sprite->width() <= 0)
        return;
    float scale = static_cast<float>(size) / sprite->width();
    sprite->setSize(size, static_cast<int>(sprite->height() * scale));
}

// An empty `atlasName` keeps the current atlas, which must then already hold `spriteName`. With
// `native` the sprite is resized last, once the new atlas and name are in place.
void SpriteManager::SetSprite(engine::ui::Sprite* sprite, std::string_view atlasName,
                              std::string_view spriteName, bool native) {
    if (!sprite)
        return;
    if (!atlasName.empty()) {
        sprite->setSpriteName({});  // another atlas may follow: no lookup of the old name in it
        UpdateAtlas(sprite, atlasName);
    }
    sprite->setSpriteName(spriteName);
    if (native)
        sprite->makePixelPerfect();
}

// True only when a new texture was put on the widget; on false the old picture stays. Callers use
// the answer to warn or to set the rotation.
bool SpriteManager::SetTexture(engine::ui::TextureWidget* widget, std::string_view bundle,
                               std::string_view path) {
    if (!widget)
        return false;
    auto texture = LoadTexture(bundle, path);
    if (!texture)
        return false;
    widget->setTexture(texture);
    widget->makePixelPerfect();
    return true;
}

void SpriteManager::UpdateItem(engine::ui::Sprite* sprite, int itemCode, bool isMakePixelPerfect, int size) {
    SetSprite(sprite, kITEM_ATLAS_NAME, std::to_string(itemCode), isMakePixelPerfect);
    // Zero means no limit. The limit comes after SetSprite() because it works from the width and
    // height that call leaves behind.
    if (size != 0)
        UpdateMaxSize(sprite, size);
}

void SpriteManager::UpdateCommon(engine::ui::Sprite* sprite, std::string_view spriteName,
                                 bool isMakePixelPerfect, int size) {
    SetSprite(sprite, kCOMMON_ATLAST_NAME, spriteName, isMakePixelPerfect);
    if (size != 0)
        UpdateMaxSize(sprite, size);
}

// Names no atlas, so the sprite must already carry one with the "MAP_FACE_" pictures; code 7
// selects "MAP_FACE_7".
void SpriteManager::UpdateRoomFace(engine::ui::Sprite* sprite, int characterCode) {
    SetSprite(sprite, {}, "MAP_FACE_" + std::to_string(characterCode), true);
}

void SpriteManager::UpdateFaceChip(engine::ui::Sprite* sprite, int characterIndex) {
    SetSprite(sprite, kFACE_CHIP_ATLAS_NAME, std::to_string(characterIndex), true);
}

void SpriteManager::UpdateCharacterBody(engine::ui::TextureWidget* texture, int characterIndex) {
    SetTexture(texture, engine::enumName(kBUNDLE::Character),
               engine::format("Textures/Character/Char_{0}/body_0", characterIndex));
}

// The index is padded to two digits: character 3, active, gives "WARDROBE_TAB_03_ON". The sprite's
// own atlas is used.
void SpriteManager::UpdateWardrobeTab(engine::ui::Sprite* sprite, int characterIndex, bool isActive) {
    SetSprite(sprite, {},
              engine::format("WARDROBE_TAB_{0}_{1}", TwoDigits(characterIndex), isActive ? "ON" : "OFF"),
              true);
}

void SpriteManager::UpdateDiaryTab(engine::ui::Sprite* sprite, int characterIndex, bool isActive) {
    SetSprite(sprite, {},
              engine::format("DIARY_TAB_{0}_{1}", TwoDigits(characterIndex), isActive ? "ON" : "OFF"), true);
}

void SpriteManager::UpdateDiaryThumbnail(engine::ui::Sprite* sprite, int characterIndex) {
    SetSprite(sprite, kDIARY_ATLAS_NAME, "DIARY_PROFILE_" + std::to_string(characterIndex), true);
}

// Unlike the tabs, the index is not padded: character 3, cleared, gives "DIARY_3_OPEN".
void SpriteManager::UpdateDiaryIllust(engine::ui::Sprite* sprite, int characterIndex, bool isClear) {
    SetSprite(sprite, kDIARY_ATLAS_NAME,
              engine::format("DIARY_{0}_{1}", characterIndex, isClear ? "OPEN" : "CLOSE"), true);
}

void SpriteManager::UpdateCriticalResult(engine::ui::Sprite* sprite, int index) {
    if (!sprite)
        return;
    const std::vector<DirectionData>& directions = TableManager::Instance()->GetDirectionData();
    auto entry = std::find_if(directions.begin(), directions.end(),
                              [index](const DirectionData& data) { return data.INDEX == index; });
    // Collects the entry itself, whatever its type, and the other Critical entries with the same
    // current scene number. An unknown index leaves the list empty, both tests below are then
    // false, and the sprite becomes "flag_what".
    std::vector<int> scene;
    if (entry != directions.end()) {
        scene.push_back(entry->INDEX);
        for (const DirectionData& data : directions) {
            if (data.TYPE == DirectionData::kTYPE::Critical &&
                data.SCENE_NUMBER.CURRENT == entry->SCENE_NUMBER.CURRENT && data.INDEX != entry->INDEX)
                scene.push_back(data.INDEX);
        }
    }
    const DataManager& user = DataManager::Instance();
    const bool cleared = std::any_of(scene.begin(), scene.end(), [&](int i) { return user.IsClearStory(i); });
    const bool succeeded =
        std::any_of(scene.begin(), scene.end(), [&](int i) { return user.IsSuccessCritical(i); });
    // Clearing is tested first, so a success counts only once some entry of the scene is cleared.
    // The two may come from different entries.
    SetSprite(sprite, {}, !cleared ? "flag_what" : succeeded ? "flag_check" : "flag_x", true);
}

// Changes the name only: atlas and size stay as they are. Name code 0 gets a box of its own.
void SpriteManager::UpdateScriptLog(engine::ui::Sprite* sprite, int nameCode) {
    if (sprite)
        sprite->setSpriteName(nameCode != 0 ? "log_box_1" : "log_box_2");
}

void SpriteManager::UpdateEndingStatus(engine::ui::Sprite* sprite, int type, std::string_view directionFile,
                                       bool isPossible) {
    // Type 0 takes the file name as it is and ignores `isPossible`; other types add the state, so
    // "A" becomes "A_ON" or "A_OFF".
    std::string name = type == 0 ? std::string(directionFile)
                                 : engine::format("{0}_{1}", directionFile, isPossible ? "ON" : "OFF");
    SetSprite(sprite, engine::enumName(kATLAS::Episode), name, true);
}

// Picture numbers start at 1: for the emotion "Joy", sprites[0] gets "EmotionJoy_1" and sprites[1]
// "EmotionJoy_2". A null entry is skipped by SetSprite() but still uses up its number.
void SpriteManager::UpdateEmotion(const std::vector<engine::ui::Sprite*>& sprites, std::string_view emotion) {
    for (std::size_t i = 0; i < sprites.size(); ++i)
        SetSprite(sprites[i], engine::enumName(kATLAS::Emotion),
                  engine::format("Emotion{0}_{1}", emotion, i + 1), true);
}

void SpriteManager::UpdateMissionLocation(engine::ui::TextureWidget* texture, std::string_view imageName,
                                          int) {
    SetTexture(texture, engine::enumName(kBUNDLE::Mission), "Textures/Mission/" + std::string(imageName));
}

void SpriteManager::UpdateShopIcon(engine::ui::Sprite* sprite, int index, bool isLocalization) {
    std::string atlas = kSHOP_ATLAS_NAME;
    // The localized atlas replaces the common one, while the sprite name stays the plain index, so
    // each language's atlas must use the same numbering.
    if (isLocalization)
        atlas = "Shop_" + LocalizationSettings::Instance()->GetCurrentLanguage();
    SetSprite(sprite, atlas, std::to_string(index), true);
}

void SpriteManager::UpdateLobbyPackageIcon(engine::ui::Sprite* sprite, int index) {
    SetSprite(sprite, kSHOP_ATLAS_NAME, "Lobby_" + std::to_string(index), true);
}

void SpriteManager::UpdateCostumeTexture(engine::ui::TextureWidget* texture, int charCode, int costumeIndex,
                                         std::string_view gesture) {
    // The gesture follows the costume number directly, so it must bring its own separator:
    // character 2, costume 1, gesture "_a" gives "Textures/LobbyCharacter/2/1_a".
    std::string path = engine::format("Textures/{0}/{1}/{2}{3}", engine::enumName(kBUNDLE::LobbyCharacter),
                                      charCode, costumeIndex, gesture);
    // SetTexture() also answers false for a null widget; testing it first keeps the warning for
    // pictures that could not be loaded.
    if (texture && !SetTexture(texture, engine::enumName(kBUNDLE::LobbyCharacter), path))
        engine::logWarning("Not exist texture : " + path);
}

// Shared by the two illustration updates. An unknown character or a number past the end of REPLAY
// leaves the widget untouched.
void SpriteManager::SetReplayTexture(engine::ui::TextureWidget* texture, int characterIndex,
                                     std::size_t replayNumber) {
    if (!texture)
        return;
    const CharacterData* character = TableManager::Instance()->GetCharacterData(characterIndex);
    if (!character || replayNumber >= character->REPLAY.size())
        return;
    // Resets the rotation because the same widget may still have the quarter turn from
    // UpdatePuzzleIllustTexture().
    if (SetTexture(texture, engine::enumName(kBUNDLE::Illust),
                   "Textures/Illust/" + character->REPLAY[replayNumber].IMAGE_NAME))
        texture->gameObject().transform().setLocalEulerAngles({0, 0, 0});
}

void SpriteManager::UpdateIllustTexture(engine::ui::TextureWidget* texture, int characterIndex) {
    SetReplayTexture(texture, characterIndex, 0);
}

void SpriteManager::UpdateSpecialIllustTexture(engine::ui::TextureWidget* texture, int characterIndex,
                                               int specialNumber) {
    // Checked before the cast, which would turn -1 into a huge index.
    if (specialNumber >= 0)
        SetReplayTexture(texture, characterIndex, static_cast<std::size_t>(specialNumber));
}

void SpriteManager::UpdatePuzzleIllustTexture(engine::ui::TextureWidget* texture) {
    // Turned only after the puzzle picture is set, so a failed load does not leave the previous
    // picture lying on its side.
    if (SetTexture(texture, engine::enumName(kBUNDLE::Illust), "Textures/Illust/Puzzle"))
        texture->gameObject().transform().setLocalEulerAngles({0, 0, -90});
}

void SpriteManager::UpdateTitleCharacter(engine::ui::TextureWidget* texture, int characterIndex) {
    SetTexture(texture, engine::enumName(kBUNDLE::TitleCharacter),
               "Textures/TitleCharacter/" + std::to_string(characterIndex));
}

// Big and normal buttons share their picture names. The atlas is not switched, so it must already
// hold the "bt_" pictures; the resize follows the new name.
void SpriteManager::UpdateButton(engine::ui::Sprite* sprite, kBUTTON button) {
    if (!sprite)
        return;
    switch (button) {
        case kBUTTON::Enable:
        case kBUTTON::BigEnable:
            sprite->setSpriteName("bt_red");
            break;
        case kBUTTON::Purple:
            sprite->setSpriteName("bt_purple");
            break;
        case kBUTTON::Disable:
        case kBUTTON::BigDisable:
            sprite->setSpriteName("bt_gray");
            break;
    }
    sprite->makePixelPerfect();
}

void SpriteManager::UpdateImageFont(engine::ui::Sprite* sprite, int number) {
    SetSprite(sprite, {}, "imagefont_" + std::to_string(number), true);
}

// The type counts from 0 but the pictures from 1: type 0 shows "freecharging_face_1".
void SpriteManager::UpdateOfferwallCharacer(engine::ui::Sprite* sprite, int type) {
    SetSprite(sprite, kCOMMON_ATLAST_NAME, "freecharging_face_" + std::to_string(type + 1), true);
}
