/*
 * Dresses a pooled button in a style from its list and, on a press, runs the caller's action and
 * then the closure that closes the popup.
 */
#include "game/frame/popups/ui_popup_button.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frame/pool_manager.h"
#include "game/tables/constants.h"

void UIPopUpButton::onCreate() {
    // Registered here and not in UpdateUI, which runs for every reuse and would stack up click
    // handlers.
    if (m_Button)
        m_Button->addOnClick([this] { OnTouchButton(); });
}

void UIPopUpButton::UpdateUI(engine::Vec3 pos, const std::string& buttonText, int spriteIndex,
                             Action callback, Action popUpExit) {
    CacheTransform().setLocalPosition(pos);
    m_Callback = std::move(callback);
    m_PopUpExit = std::move(popUpExit);
    if (m_ButtonLabelText)
        m_ButtonLabelText->setText(buttonText);
    // With two styles, index -1 or 2 lands here: text and callbacks are already set, the label
    // moves to the origin, and the colours and sprite stay as they were.
    if (m_ButtonSpriteList.empty() || spriteIndex < 0 ||
        static_cast<size_t>(spriteIndex) >= m_ButtonSpriteList.size()) {
        if (m_ButtonLabelText)
            m_ButtonLabelText->transform().setLocalPosition({0, 0, 0});
        return;
    }
    const UIPopUpSpriteButtonData& style = m_ButtonSpriteList[static_cast<size_t>(spriteIndex)];
    if (m_ButtonLabelText) {
        m_ButtonLabelText->transform().setLocalPosition({style.m_PosX, 0, 0});
        m_ButtonLabelText->setColor(style.m_FontColor);
        m_ButtonLabelText->setEffectColor(style.m_FontEffectColor);
    }
    if (m_ButtonSprite && m_ButtonSprite->atlas())
        m_ButtonSprite->setSpriteName(style.m_ButtonSpriteName);
}

void UIPopUpButton::OnTouchButton() {
    // Copies are needed because exit() closes the popup, which disposes of this button and clears
    // both members while the closure is still running.
    Action callback = m_Callback;
    Action exit = m_PopUpExit;
    if (callback)
        callback();
    if (exit)
        exit();
}

void UIPopUpButton::DisposeObject() {
    m_Callback = nullptr;
    m_PopUpExit = nullptr;
    SLayer::DisposeObject();
    PoolManager* pools = PoolManager::Instance();
    if (!pools->HasKey<UIPopUpButton>())
        pools->Create<UIPopUpButton>(Constants::kPATH_UI_POP_UP_BUTTON, 2);
    pools->Push<UIPopUpButton>({this});
}
