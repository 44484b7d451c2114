/*
 * Fills, shows and closes a pooled popup. The button setters all funnel into AddButton, which
 * takes a button from a second pool and hands it a closure that closes this popup; a button press
 * and the back key thus meet in DisposeObject. Text, buttons and callbacks are set before Show(),
 * and DisposeObject gives the buttons and the popup back to their pools.
 */
#include "game/frame/popups/ui_popup.h"

#include "engine/ui/label.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_popup_button.h"
#include "game/tables/text_manager.h"

void UIPopUp::MainStringText(const std::string& text) {
    if (m_LabelText)
        m_LabelText->setText(text);
}

void UIPopUp::MainLocalText(int key) {
    MainStringText(TextManager::Instance()->GetLocalText(key));
}

void UIPopUp::MainBundleText(int key) {
    MainStringText(TextManager::Instance()->GetBundleText(key));
}

void UIPopUp::AddButton(engine::Vec3 pos, const std::string& text, int spriteIndex, Action callback) {
    PoolManager* pools = PoolManager::Instance();
    // The popup's own template founds the button pool only when none exists; later popups draw
    // from that same pool.
    if (!pools->HasKey<UIPopUpButton>() && m_ButtonTemplate)
        pools->Create<UIPopUpButton>(m_ButtonTemplate, 1);
    engine::Transform* parent = m_ButtonParent ? m_ButtonParent : &CacheTransform();
    UIPopUpButton* button = pools->Pop<UIPopUpButton>(parent);
    if (!button) {
        engine::logWarning("No popup button to show");
        return;
    }
    // The closure holds a raw pointer to this popup. DisposeObject disposes of the buttons in
    // m_ButtonList, which clears their closures, so each button taken must be put in that list.
    button->UpdateUI(pos, text, spriteIndex, std::move(callback), [this] { DisposeObject(); });
    button->Show();
    m_ButtonList.push_back(button);
}

void UIPopUp::ButtonStringSetting(const std::string& text, int spriteIndex, Action callback) {
    AddButton(m_OneButtonPos, text, spriteIndex, std::move(callback));
}
void UIPopUp::ButtonLocalSetting(int key, int spriteIndex, Action callback) {
    ButtonStringSetting(TextManager::Instance()->GetLocalText(key), spriteIndex, std::move(callback));
}
void UIPopUp::ButtonBundleSetting(int key, int spriteIndex, Action callback) {
    ButtonStringSetting(TextManager::Instance()->GetBundleText(key), spriteIndex, std::move(callback));
}
void UIPopUp::LeftButtonStringSetting(const std::string& text, int spriteIndex, Action callback) {
    AddButton(m_TwoButtonPos[0], text, spriteIndex, std::move(callback));
}
void UIPopUp::LeftButtonLocalSetting(int key, int spriteIndex, Action callback) {
    LeftButtonStringSetting(TextManager::Instance()->GetLocalText(key), spriteIndex, std::move(callback));
}
void UIPopUp::LeftButtonBundleSetting(int key, int spriteIndex, Action callback) {
    LeftButtonStringSetting(TextManager::Instance()->GetBundleText(key), spriteIndex, std::move(callback));
}
void UIPopUp::RightButtonStringSetting(const std::string& text, int spriteIndex, Action callback) {
    AddButton(m_TwoButtonPos[1], text, spriteIndex, std::move(callback));
}
void UIPopUp::RightButtonLocalSetting(int key, int spriteIndex, Action callback) {
    RightButtonStringSetting(TextManager::Instance()->GetLocalText(key), spriteIndex, std::move(callback));
}
void UIPopUp::RightButtonBundleSetting(int key, int spriteIndex, Action callback) {
    RightButtonStringSetting(TextManager::Instance()->GetBundleText(key), spriteIndex, std::move(callback));
}

void UIPopUp::Show() {
    GameManager::Instance()->AddPopup(this);
    // DisposeObject does nothing until this is set, so a popup has to be shown before it can be
    // closed.
    m_IsOpen = true;
    SLayer::Initialization();
    SLayer::Show();
}

void UIPopUp::OnEscapeEvent() {
    if (m_IsDontEscapeEvent)
        return;
    // Moved out before the call, so the action cannot run a second time if it leads back here. It
    // runs while the popup is still open.
    Action callback = std::move(m_EscapeCallback);
    m_EscapeCallback = nullptr;
    if (callback)
        callback();
    DisposeObject();
}

void UIPopUp::DisposeObject() {
    // A second close (a button pressed in the same frame as the back key) must not take another popup's
    // place in the escape queue.
    if (!m_IsOpen)
        return;
    // Cleared first, so a dispose callback that closes the popup again returns at once instead of
    // repeating the steps below.
    m_IsOpen = false;
    Action dispose = std::move(m_DisposeCallback);
    m_DisposeCallback = nullptr;
    if (dispose)
        dispose();
    m_IsDontEscapeEvent = false;
    m_EscapeCallback = nullptr;
    GameManager::Instance()->RemovePopup(this);
    std::vector<UIPopUpButton*> buttons = std::move(m_ButtonList);
    m_ButtonList.clear();
    for (UIPopUpButton* button : buttons)
        button->DisposeObject();
    SLayer::DisposeObject();
    PoolManager::Instance()->Push<UIPopUp>({this});
    // The exit action comes last, with the popup already back in its pool. It may open a new popup
    // and receive this very object, so the callback and flag are taken out and reset before it
    // runs.
    if (m_IsExitEvent) {
        Action exit = std::move(m_ExitCallback);
        m_ExitCallback = nullptr;
        m_IsExitEvent = false;
        if (exit)
            exit();
    }
}
