/*
 * Declares a room layer and the gift slots it lists. A slot carries its own item stack and the
 * index of the character it is aimed at, while the layer carries the character record and plain
 * pointers to its slots. The widget pointers start null, so they have to be assigned before
 * anything can be shown through them.
 */
#pragma once
// An opened room: the character standing with a line, its favor gauge, and the player's gifts. Giving one
// asks the server; the favor effect shows the gain and a gift that unlocks a story starts it afterwards.
#include <vector>

#include "game/frame/s_layer.h"
#include "game/tables/constants.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
class TextureWidget;
}  // namespace engine::ui

class UIGiftSlot : public SObject {
    ENGINE_COMPONENT(UIGiftSlot, SObject)
public:
    static constexpr int kMAX_WIDTH = 120;
    static constexpr int kTEXT_DUPLICATE = 7030;
    static constexpr int kTEXT_INVALID_TARGET = 7031;

    engine::ui::Sprite* m_SpriteOfIcon = nullptr;
    engine::ui::Label* m_LabelOfQty = nullptr;
    engine::GameObject* m_RootOfDisable = nullptr;
    // A value member, so a change to the player's stock elsewhere does not reach the slot until
    // this is assigned again.
    ItemQtyData m_Data;
    int m_CharacterIndex = 0;

    void UpdateUI(const ItemQtyData& data, int characterIndex);
    void UpdateQty();
    void UpdateState();
    void OnTouch();
    void DisposeObject() override;

private:
    void OnGiftSent(int itemCode, int characterIndex, int favor);
};

class UIRoomInfo : public SLayer {
    ENGINE_COMPONENT(UIRoomInfo, SLayer)
public:
    enum class kNOTIFY { Refresh = 0, SendGift = 1 };
    // The names are listed a second time here, so a new kNOTIFY value has to be added to both
    // lines.
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Refresh, SendGift)

    static constexpr const char* kPATH_SLOT = Constants::kPATH_UI_GIFT_SLOT;
    static constexpr int kCHARACTER_DEPTH = 50;

    engine::ui::TextureWidget* m_TextureOfCharacter = nullptr;
    engine::ui::ScrollView* m_Scrollview = nullptr;
    engine::ui::Grid* m_Grid = nullptr;
    engine::GameObject* m_RootOfEmpty = nullptr;
    engine::GameObject* m_RootOfTalk = nullptr;
    engine::ui::Label* m_LabelOfTalk = nullptr;
    engine::ui::Label* m_LabelOfName = nullptr;
    engine::ui::Sprite* m_SpriteOfGauge = nullptr;
    engine::ui::Label* m_LabelOfFavorRate = nullptr;
    CharacterData m_Data;
    // Plain pointers: clearing the vector frees no slot.
    std::vector<UIGiftSlot*> m_ListSlot;

    void Initialization() override;
    void UpdateUI(const CharacterData& data);
    void Notify(EnumValue value) override;
    void Refresh();
    void SendGift();
    void UpdateFavor();
    void OnEscapeEvent() override;
    void DisposeObject() override;

private:
    void ReturnSlots();
    void ShowLine(bool afterGift);
};
