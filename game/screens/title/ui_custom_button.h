#pragma once
// One button of the character popup's column: a look (red, purple or grey), a caption from the bundle or
// the local text table, a height, and the action it runs. Pooled; the popup takes them and gives them back.
#include "game/assets/sprite_manager.h"
#include "game/frame/action.h"
#include "game/frame/s_object.h"

namespace engine::ui {
class Button;
class Label;
class Sprite;
class TouchArea;
}  // namespace engine::ui

class UICustomButton : public SObject {
    ENGINE_COMPONENT(UICustomButton, SObject)
public:
    using kBUTTON = SpriteManager::kBUTTON;

    engine::ui::Sprite* m_SpriteOfButton = nullptr;
    engine::ui::Label* m_LabelOfText = nullptr;
    engine::ui::Button* m_Button = nullptr;
    engine::ui::TouchArea* m_TouchArea = nullptr;

    // Sets the look, the caption (a bundle text when `isBundle`, else a local text), the height and the
    // action, then shows the button.
    void UpdateUI(kBUTTON buttonType, int textCode, bool isBundle, Action callback, int height);
    // The touch sound (confirm for the red looks, cancel for the others), then the action.
    void OnTouch();
    void DisposeObject() override;

    kBUTTON ButtonType() const { return m_ButtonType; }
    int TextCode() const { return m_TextCode; }

protected:
    void onCreate() override;

private:
    kBUTTON m_ButtonType = kBUTTON::Disable;
    int m_TextCode = 0;
    int m_Width = 0;
    Action m_Callback;
};
