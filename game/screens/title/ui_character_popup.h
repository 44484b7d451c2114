#pragma once
// The character popup; at the title it asks the guest question: yes signs in as a guest, no only closes.
#include "engine/core/enum_names.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

class UICharacterPopup : public SLayer {
    ENGINE_COMPONENT(UICharacterPopup, SLayer)
public:
    enum class kNOTIFY { GuestSignIn = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kNOTIFY, GuestSignIn)
    static constexpr int kTEXT_GUEST_QUESTION = 1523;
    static constexpr int kTEXT_GUEST_YES = 1524;
    static constexpr int kTEXT_GUEST_NO = 1525;
    static constexpr int kGUEST_CHARACTER = 3;

    engine::ui::Label* m_LabelOfText = nullptr;
    engine::ui::Sprite* m_SpriteOfCharacter = nullptr;
    engine::ui::Label* m_LabelOfYes = nullptr;
    engine::ui::Label* m_LabelOfNo = nullptr;

    void Initialization() override;
    void Notify(EnumValue value) override;
    void OnEscapeEvent() override { OnTouchNo(); }
    void OnTouchYes();
    void OnTouchNo();
    void DisposeObject() override;

private:
    kNOTIFY m_Type = kNOTIFY::GuestSignIn;
};
