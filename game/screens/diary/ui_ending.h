#pragma once
// The ending gallery: one slot per ending of the story with its banner, lit when the player meets its
// conditions; touching a lit slot plays that ending. And the ending illustration, the screen shown when an
// ending has just been cleared: its confirm closes the round and returns to the title.
#include <string>
#include <vector>

#include "engine/gfx/texture.h"
#include "game/frame/s_layer.h"
#include "game/screens/diary/diary_rules.h"
#include "game/story/vn_story_logo.h"
#include "game/tables/table_records.h"

namespace engine::ui {
class Label;
class Sprite;
class TextureWidget;
}  // namespace engine::ui

class UIEndingSlot : public SObject {
    ENGINE_COMPONENT(UIEndingSlot, SObject)
public:
    using kTYPE = DiaryRules::kENDING_SLOT;

    engine::ui::Sprite* m_SpriteOfBG = nullptr;
    engine::GameObject* m_RootOfLock = nullptr;
    engine::ui::Label* m_LabelOfName = nullptr;
    kTYPE m_Type = kTYPE::Normal;
    const DirectionData* m_Data = nullptr;

    // Asks whether the ending's conditions are met and draws the slot.
    void Refresh();
    bool IsMet() const { return m_IsMet; }
    void OnTouch();
    void DisposeObject() override { m_Data = nullptr; }

private:
    bool m_IsMet = false;
};

class UIEnding : public SLayer {
    ENGINE_COMPONENT(UIEnding, SLayer)
public:
    std::vector<UIEndingSlot*> m_EndingSlots;

    void Initialization() override;
    void OnEscapeEvent() override;
    void DisposeObject() override { SLayer::DisposeObject(); }
};

class UIEndingIllust : public SLayer, public VNEndingIllust {
    ENGINE_COMPONENT(UIEndingIllust, SLayer)
public:
    engine::ui::TextureWidget* m_Texture = nullptr;
    std::string m_StoryName;

    void Initialization() override;
    void UpdateUI(int characterIndex, const std::string& storyName) override;
    void OnTouchConfirm();
    void OnEscapeEvent() override {}
    void DisposeObject() override;

    bool HasPicture() const { return static_cast<bool>(m_Picture); }

private:
    engine::gfx::TexturePtr m_Picture;
    bool m_IsConfirmed = false;
};
