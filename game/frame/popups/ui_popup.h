/*
 * Holds what a caller sets between taking the popup from its pool and Show(): the text, the
 * buttons and callbacks for different moments of closing. The escape callback runs first and only
 * for the back key, the dispose callback runs at the start of DisposeObject, and the exit callback
 * runs after the popup has returned to its pool. Closing uses up or clears these callbacks, so
 * they must be set again for the next use.
 */
#pragma once
// The generic message popup with one or two buttons. Pooled; while it is open it is in the screen stack's
// escape popup queue, so the back key reaches it first.
#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/res/resources.h"
#include "game/frame/s_layer.h"

namespace engine::ui {
class Label;
}
class UIPopUpButton;

class UIPopUp : public SLayer {
    ENGINE_COMPONENT(UIPopUp, SLayer)
public:
    engine::Resources::Builder m_ButtonTemplate;
    // When null, buttons are placed under the popup's own transform.
    engine::Transform* m_ButtonParent = nullptr;
    engine::ui::Label* m_LabelText = nullptr;
    engine::Vec3 m_OneButtonPos;
    // Index 0 is the left button's position and index 1 the right one's.
    std::array<engine::Vec3, 2> m_TwoButtonPos{};
    std::vector<UIPopUpButton*> m_ButtonList;
    bool m_IsDontEscapeEvent = false;
    bool m_IsExitEvent = false;
    Action m_ExitCallback;
    Action m_DisposeCallback;
    Action m_EscapeCallback;

    void MainStringText(const std::string& text);
    void MainLocalText(int key);
    void MainBundleText(int key);

    void ButtonStringSetting(const std::string& text, int spriteIndex, Action callback);
    void ButtonLocalSetting(int key, int spriteIndex, Action callback);
    void ButtonBundleSetting(int key, int spriteIndex, Action callback);
    void LeftButtonStringSetting(const std::string& text, int spriteIndex, Action callback);
    void LeftButtonLocalSetting(int key, int spriteIndex, Action callback);
    void LeftButtonBundleSetting(int key, int spriteIndex, Action callback);
    void RightButtonStringSetting(const std::string& text, int spriteIndex, Action callback);
    void RightButtonLocalSetting(int key, int spriteIndex, Action callback);
    void RightButtonBundleSetting(int key, int spriteIndex, Action callback);

    void EscapeEventSetting(Action callback) { m_EscapeCallback = std::move(callback); }
    void DisposeEventSetting(Action callback) { m_DisposeCallback = std::move(callback); }
    // The flag is what makes DisposeObject run the callback, so this must be called before the
    // popup closes, as the exit popup's confirm button does.
    void ExitEventSetting(Action callback) {
        m_ExitCallback = std::move(callback);
        m_IsExitEvent = true;
    }
    // Needs setting for each use, since DisposeObject puts it back to false.
    void DontEscapeEvent(bool value) { m_IsDontEscapeEvent = value; }

    void Show() override;
    void OnEscapeEvent() override;
    void DisposeObject() override;

private:
    void AddButton(engine::Vec3 pos, const std::string& text, int spriteIndex, Action callback);
    bool m_IsOpen = false;
};
