#pragma once
// The game's character slot: blinking eyes (hidden for faces above 89), a mouth that moves while the line is
// typed, and an emotion mark from the "Emotion" atlas.
#include <vector>

#include "game/stage/character/ui_base_character_slot.h"

namespace engine::ui {
class Animator;
class Sprite;
}  // namespace engine::ui

class UICharacterSlot : public UIBaseCharacterSlot {
    ENGINE_COMPONENT(UICharacterSlot, UIBaseCharacterSlot)
public:
    static constexpr int kEYE_ANIMATION_MAX_FACE_INDEX = 89;
    static constexpr float kBLINK_MIN_DELAY = 0.1f;
    static constexpr float kBLINK_MAX_DELAY = 1.0f;
    static constexpr const char* kEMOTION_ATLAS = "Emotion";

    engine::GameObject* m_RootOfEmotion = nullptr;
    std::vector<engine::ui::Sprite*> m_SpritesOfEmotion;
    engine::ui::Animator* m_AnimationOfEyes = nullptr;
    engine::ui::Animator* m_AnimationOfMouth = nullptr;
    float m_DelayForEyes = 1.0f;

    void UpdateUI(const VNCharacterData& data, int depth = 0) override;

protected:
    void update() override;
    void UpdateEmotion();
};
