#pragma once
// The privacy popup: the player's age (from the age picker) and whether personalised ads are allowed. Below
// the age of consent personalised ads stay off whatever the option says.
#include "game/frame/s_layer.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
class Sprite;
}  // namespace ui
}  // namespace engine

class UIPrivacyPopup : public SLayer {
    ENGINE_COMPONENT(UIPrivacyPopup, SLayer)
public:
    static constexpr int kTEXT_SELECT_AGE = 10060;
    static constexpr int kTEXT_TAP_TO_CHOOSE = 13004;

    engine::ui::Label* m_LabelOfAge = nullptr;
    engine::GameObject* m_RootOfCheckPersonalAd = nullptr;
    engine::ui::Sprite* m_SpriteOfBtnContinue = nullptr;
    bool m_IsPersonalAd = false;
    int m_Age = -1;

    void Initialization() override;
    // The number in the age label when it is an integer above 0, else -1.
    int GetAge() const;
    void SetAge(int age);
    void UpdateContinueButton();

    void OnTouchAge();
    void OnTouchTerms();
    void OnTouchPrivacyPolicy();
    void OnTouchPersonalAd();
    void OnTouchContinue();
    // The question must be answered: the back key does nothing.
    void OnEscapeEvent() override {}
};
