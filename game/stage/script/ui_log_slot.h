#pragma once
// One bubble of the log: narration and the player's own lines read right-aligned, other characters' lines
// left-aligned with their face picture.
#include "engine/core/math.h"
#include "engine/gfx/color.h"
#include "game/frame/s_object.h"
#include "game/story/vn_story_data.h"

namespace engine::ui {
class Label;
class Sprite;
class TouchArea;
}  // namespace engine::ui

class UILogSlot : public SObject {
    ENGINE_COMPONENT(UILogSlot, SObject)
public:
    static constexpr engine::Vec3 kLEFT_FACE_POSITION{-310, 0, 0};
    static constexpr engine::Vec3 kRIGHT_FACE_POSITION{310, 0, 0};
    static constexpr engine::Vec3 kLEFT_SCRIPT_POSITION{-250, 0, 0};
    static constexpr engine::Vec3 kRIGHT_SCRIPT_POSITION{250, 0, 0};
    static constexpr int kSPACE_HEIGHT = 10;
    static constexpr int kFACE_CHIP_CELL_WIDTH = 56;
    static constexpr int kGAME_WIDTH = 720;

    engine::gfx::Color kMONOLOGUE_TEXT_COLOR{0.8f, 0.8f, 0.8f, 1.0f};
    // Set on the template: the bubble's margin around the line, and the name's height above the bubble.
    engine::Vec2 kBOX_PADDING{20, 14};
    float kNAME_HEIGHT = 30;
    engine::GameObject* m_ObjectOfFace = nullptr;  // the face frame
    engine::ui::Sprite* m_SpriteOfFace = nullptr;
    engine::ui::Label* m_LabelOfName = nullptr;
    engine::ui::Label* m_LabelOfScript = nullptr;
    engine::ui::Sprite* m_SpriteOfBox = nullptr;
    engine::ui::TouchArea* m_TouchBox = nullptr;

    void UpdateUI(int index, const VNScriptData& data);
    // The slot's height in the list.
    int Height() const { return m_Height; }
    void DisposeObject() override;

private:
    // The bubble and the name follow the line: the bubble wraps it with its padding, the name sits on top.
    void FitBubble();

    int m_Height = 0;
};
