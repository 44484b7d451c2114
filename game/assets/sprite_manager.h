#pragma once
// The picture resolver: puts item icons, face chips, tabs, buttons and textures from the content bundles on
// sprite and texture widgets, knowing the atlas names, the sprite naming rules and the texture paths.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/gfx/atlas.h"
#include "engine/gfx/texture.h"
#include "game/frame/singleton_object.h"

namespace engine::ui {
class Sprite;
class TextureWidget;
}  // namespace engine::ui

class SpriteManager : public SingletonObject<SpriteManager> {
public:
    static constexpr const char* kCOMMON_ATLAST_NAME = "Common32";
    static constexpr const char* kITEM_ATLAS_NAME = "Item";
    static constexpr const char* kFACE_CHIP_ATLAS_NAME = "FaceChip";
    static constexpr const char* kSHOP_ATLAS_NAME = "Shop";
    static constexpr const char* kDIARY_ATLAS_NAME = "Diary";
    static constexpr const char* kATLAS_FOLDER = "Atlas/";

    enum class kATLAS { Emotion = 0, Episode = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kATLAS, Emotion, Episode)
    enum class kBUTTON { Disable = 0, Enable = 1, BigEnable = 2, BigDisable = 3, Purple = 4 };
    STORY_ENUM_NAMES_IN_CLASS(kBUTTON, Disable, Enable, BigEnable, BigDisable, Purple)

    // The atlas "Atlas/<name>.asset" from the bundle "atlas", loaded once per bundle load; nothing when
    // absent.
    engine::gfx::AtlasPtr LoadAtlas(std::string_view atlasName);
    // An atlas asset at a full path inside any loaded bundle.
    engine::gfx::AtlasPtr LoadAtlasFrom(std::string_view bundle, std::string_view assetPath,
                                        std::string_view atlasName);
    // A texture "<path>.png" from a loaded bundle; nothing when absent.
    engine::gfx::TexturePtr LoadTexture(std::string_view bundle, std::string_view path);

    void UpdateAtlas(engine::ui::Sprite* sprite, std::string_view atlasName);
    static void UpdateMaxSize(engine::ui::Sprite* sprite, int size);
    static void UpdateMaxHorizontalSize(engine::ui::Sprite* sprite, int size);

    void UpdateItem(engine::ui::Sprite* sprite, int itemCode, bool isMakePixelPerfect = true, int size = 0);
    void UpdateCommon(engine::ui::Sprite* sprite, std::string_view spriteName, bool isMakePixelPerfect = true,
                      int size = 0);
    void UpdateRoomFace(engine::ui::Sprite* sprite, int characterCode);
    void UpdateFaceChip(engine::ui::Sprite* sprite, int characterIndex);
    void UpdateCharacterBody(engine::ui::TextureWidget* texture, int characterIndex);
    void UpdateWardrobeTab(engine::ui::Sprite* sprite, int characterIndex, bool isActive);
    void UpdateDiaryTab(engine::ui::Sprite* sprite, int characterIndex, bool isActive);
    void UpdateDiaryThumbnail(engine::ui::Sprite* sprite, int characterIndex);
    void UpdateDiaryIllust(engine::ui::Sprite* sprite, int characterIndex, bool isClear);
    // "flag_what" while no episode of that critical scene is cleared, then "flag_check" when one of them is a
    // succeeded critical choice, else "flag_x".
    void UpdateCriticalResult(engine::ui::Sprite* sprite, int index);
    void UpdateScriptLog(engine::ui::Sprite* sprite, int nameCode);
    void UpdateEndingStatus(engine::ui::Sprite* sprite, int type, std::string_view directionFile,
                            bool isPossible);
    void UpdateEmotion(const std::vector<engine::ui::Sprite*>& sprites, std::string_view emotion);
    void UpdateMissionLocation(engine::ui::TextureWidget* texture, std::string_view imageName, int maxHeight);
    void UpdateShopIcon(engine::ui::Sprite* sprite, int index, bool isLocalization);
    void UpdateLobbyPackageIcon(engine::ui::Sprite* sprite, int index);
    void UpdateCostumeTexture(engine::ui::TextureWidget* texture, int charCode, int costumeIndex,
                              std::string_view gesture);
    // The picture of the character's first replay entry (nothing for a character missing from the table).
    void UpdateIllustTexture(engine::ui::TextureWidget* texture, int characterIndex);
    // The picture of the character's replay entry `specialNumber`.
    void UpdateSpecialIllustTexture(engine::ui::TextureWidget* texture, int characterIndex,
                                    int specialNumber);
    void UpdatePuzzleIllustTexture(engine::ui::TextureWidget* texture);
    void UpdateTitleCharacter(engine::ui::TextureWidget* texture, int characterIndex);
    void UpdateButton(engine::ui::Sprite* sprite, kBUTTON button);
    void UpdateImageFont(engine::ui::Sprite* sprite, int number);
    void UpdateOfferwallCharacer(engine::ui::Sprite* sprite, int type);

    // Forgets the loaded atlases (after the bundles were unloaded).
    void Clear() { m_Atlases.clear(); }

private:
    void SetSprite(engine::ui::Sprite* sprite, std::string_view atlasName, std::string_view spriteName,
                   bool native);
    bool SetTexture(engine::ui::TextureWidget* texture, std::string_view bundle, std::string_view path);
    void SetReplayTexture(engine::ui::TextureWidget* texture, int characterIndex, std::size_t replayNumber);

    std::map<std::string, engine::gfx::AtlasPtr, std::less<>> m_Atlases;
};
