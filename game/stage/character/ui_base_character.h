#pragma once
// The character layer: builds the row's characters anew on every row and calls back once every character's
// entrance effect has ended.
#include <vector>

#include "engine/res/resources.h"
#include "game/stage/character/ui_base_character_slot.h"
#include "game/stage/ui_base_vn_layer.h"
#include "game/story/vn_story_data.h"

namespace engine::ui {
class Panel;
}

class UIBaseCharacter : public UIBaseVNLayer {
    ENGINE_COMPONENT(UIBaseCharacter, UIBaseVNLayer)
public:
    engine::ui::Panel* m_PanelOfCharacter = nullptr;
    engine::Resources::Builder m_SlotTemplate;  // the character picture template
    std::vector<UIBaseCharacterSlot*> m_List;

    void Initialization() override;
    // nameCode is the row's speaker; the base layer does not use it.
    virtual void UpdateUI(const std::vector<VNCharacterData>& list, int nameCode, Action endCallback);
    void FinishDirection() override;
    void Hide() override;
    void DisposeObject() override;

protected:
    void DisposeSlots();
    engine::Routine UpdateWatch();
};

// The game's character layer: character 6 on stage moves the text box.
class UICharacter : public UIBaseCharacter {
    ENGINE_COMPONENT(UICharacter, UIBaseCharacter)
public:
    void UpdateUI(const std::vector<VNCharacterData>& list, int nameCode, Action endCallback) override;
};
