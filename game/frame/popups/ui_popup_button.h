#pragma once
// A button of the generic popup: runs the caller's action, then closes the popup. Pooled.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/frame/popups/ui_popup_sprite_button_data.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class Button;
class Label;
class Sprite;
}  // namespace engine::ui

class UIPopUpButton : public SLayer {
    ENGINE_COMPONENT(UIPopUpButton, SLayer)
public:
    engine::ui::Button* m_Button = nullptr;
    engine::ui::Label* m_ButtonLabelText = nullptr;
    engine::ui::Sprite* m_ButtonSprite = nullptr;
    Action m_PopUpExit;
    Action m_Callback;
    std::vector<UIPopUpSpriteButtonData> m_ButtonSpriteList;

    void UpdateUI(engine::Vec3 pos, const std::string& buttonText, int spriteIndex, Action callback,
                  Action popUpExit);
    void OnTouchButton();
    void DisposeObject() override;

protected:
    void onCreate() override;
};
