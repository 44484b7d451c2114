#pragma once
// The rooms panel of the lobby strip: one tile per character with its face, name and favor gauge. A room
// opens once the story that unlocks it has been cleared.
#include <vector>

#include "engine/gfx/color.h"
#include "game/frame/s_layer.h"
#include "game/tables/constants.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UIRoomSlot : public SObject {
    ENGINE_COMPONENT(UIRoomSlot, SObject)
public:
    static constexpr float kFILL_MIN_VALUE = 0.05f;
    static constexpr int kTEXT_LOCKED = 7009;
    static constexpr int kTEXT_PROLOGUE = 1048;
    static constexpr int kTEXT_STORY = 1049;

    engine::ui::Sprite* m_SpriteOfIcon = nullptr;
    engine::ui::Sprite* m_SpriteOfGauge = nullptr;
    engine::ui::Label* m_LabelOfName = nullptr;
    engine::GameObject* m_RootOfLock = nullptr;
    engine::GameObject* m_RootOfMaxFavor = nullptr;
    engine::ui::Label* m_LabelOfFavorRate = nullptr;
    engine::gfx::Color m_LockColor{0.45f, 0.45f, 0.5f, 1};
    CharacterData m_Data;

    void UpdateUI(const CharacterData& data);
    void UpdateFavor();
    void UpdateThumbnail();
    bool IsOpen() const;
    void OnTouch();
    void DisposeObject() override;
};

class UIRoom : public SLayer {
    ENGINE_COMPONENT(UIRoom, SLayer)
public:
    enum class kNOTIFY { UpdateFavor = 0, UpdateThumbnail = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, UpdateFavor, UpdateThumbnail)

    static constexpr const char* kPATH_SLOT = Constants::kPATH_UI_ROOM_SLOT;

    std::vector<engine::GameObject*> m_ListOfAnchor;
    std::vector<UIRoomSlot*> m_ListSlot;

    void Initialization() override;
    void Show() override;
    void Notify(EnumValue value) override;
    void DisposeObject() override;
};
