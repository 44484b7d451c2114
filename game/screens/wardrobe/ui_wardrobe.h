#pragma once
// The wardrobe panel of the lobby strip: a tab per character, the grid of that character's costumes and the
// button that makes the selected character the lobby character. Wearing, buying and selling go through the
// server; the lobby character follows the answer.
#include <vector>

#include "game/frame/s_layer.h"
#include "game/tables/constants.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Grid;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine::ui

class UIWardrobe;

class UIWardrobeTab : public SObject {
    ENGINE_COMPONENT(UIWardrobeTab, SObject)
public:
    engine::ui::Sprite* m_SpriteOfInactive = nullptr;
    engine::ui::Sprite* m_SpriteOfActive = nullptr;
    int m_CharacterIndex = 0;

    void UpdateUI(int characterIndex);
    void UpdateActiveUI() { UpdateToggle(true); }
    void UpdateToggle(bool isOn);
    bool IsActive() const { return m_IsOn; }
    int CharacterIndex() const { return m_CharacterIndex; }
    void OnTouch();
    void DisposeObject() override;

private:
    bool m_IsOn = false;
};

class UIWardrobeSlot : public SObject {
    ENGINE_COMPONENT(UIWardrobeSlot, SObject)
public:
    static constexpr int kTEXT_SELL_REWARD = 20207;

    engine::ui::Sprite* m_SpriteOfIcon = nullptr;
    int m_SpriteMaxSize = 150;
    engine::GameObject* m_RootOfPrice = nullptr;
    engine::ui::Label* m_LabelOfPrice = nullptr;
    engine::GameObject* m_RootOfOwned = nullptr;
    engine::GameObject* m_RootOfWorn = nullptr;
    engine::ui::Label* m_LabelOfName = nullptr;
    engine::GameObject* m_RootOfSell = nullptr;
    engine::ui::Label* m_LabelOfSellReward = nullptr;
    ItemData m_Data;

    void UpdateUI();
    void UpdateUI(const ItemData& data);
    int GetItemCode() const { return m_Data.ITEM_CODE; }
    // The sell control shows only while the panel is shown, on a spare costume not being worn.
    void SetActiveSellIcon(bool isActive);
    bool IsSellShown() const;
    void OnTouch();
    void OnTouchSell();
    void DisposeObject() override;

private:
    bool m_IsSellOffered = false;
};

class UIWardrobe : public SLayer {
    ENGINE_COMPONENT(UIWardrobe, SLayer)
public:
    enum class kNOTIFY { Refresh = 0, ShowSellIcon = 1, HideSellIcon = 2 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, Refresh, ShowSellIcon, HideSellIcon)

    static constexpr const char* kPATH_TAB = Constants::kPATH_UI_WARDROBE_TAB;
    static constexpr const char* kPATH_SLOT = Constants::kPATH_UI_WARDROBE_SLOT;

    engine::GameObject* m_RootOfTabs = nullptr;
    int m_tabBtnWidth = 120;
    int m_tabBtnHeight = 96;
    int m_tabBtnPadding = 8;
    engine::ui::ScrollView* m_Scrollview = nullptr;
    engine::ui::Grid* m_Grid = nullptr;
    engine::GameObject* applyBtnEquipedBox = nullptr;
    engine::GameObject* applyBtnEquipBox = nullptr;
    engine::GameObject* applyBtnEquipBaseBox = nullptr;
    std::vector<UIWardrobeSlot*> m_ListSlot;
    std::vector<UIWardrobeTab*> m_ListTab;

    void Initialization() override;
    void Show() override;
    void Hide() override;
    void Notify(EnumValue value) override;
    void Refresh();
    void OnTouchApplyLobbyChar();
    // A tab was touched: preview its character and list its costumes.
    void SelectTab(UIWardrobeTab* tab);
    int SelectedCharacter() const;
    bool IsSellShown() const { return m_IsSellShown; }
    void DisposeObject() override;

private:
    void MakeTabs();
    void MakeDress();
    void ReturnSlots();
    void SwitchOnLobbyTab();

    bool m_IsSellShown = false;
};
