/*
 * Dresses a pooled button for one use and runs its action on a touch. The click handler and width
 * are set once at creation, UpdateUI replaces the rest on each use, and DisposeObject drops the
 * action.
 */
#include "game/screens/title/ui_custom_button.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/touch_area.h"
#include "game/services/sound_manager.h"
#include "game/tables/text_manager.h"

void UICustomButton::onCreate() {
    // Read before UpdateUI swaps the picture, whose own size would otherwise replace the
    // template's width.
    if (m_SpriteOfButton)
        m_Width = m_SpriteOfButton->width();
    // Registered once here; adding it in UpdateUI would run the action several times on a reused
    // button.
    if (m_Button)
        m_Button->addOnClick([this] { OnTouch(); });
}

void UICustomButton::UpdateUI(kBUTTON buttonType, int textCode, bool isBundle, Action callback, int height) {
    m_ButtonType = buttonType;
    m_TextCode = textCode;
    m_Callback = std::move(callback);
    if (m_SpriteOfButton) {
        SpriteManager::Instance()->UpdateButton(m_SpriteOfButton, buttonType);
        // The look's picture comes at its own size; the column's buttons keep the template's width.
        m_SpriteOfButton->setSize(m_Width, height);
    }
    // Follows the new height, so the touchable area matches the picture.
    if (m_TouchArea)
        m_TouchArea->setBox({0, 0}, {static_cast<float>(m_Width), static_cast<float>(height)});
    if (m_LabelOfText) {
        TextManager* texts = TextManager::Instance();
        m_LabelOfText->setText(isBundle ? texts->GetBundleText(textCode) : texts->GetLocalText(textCode));
    }
    Show();
}

void UICustomButton::OnTouch() {
    const bool isRed = m_ButtonType == kBUTTON::Enable || m_ButtonType == kBUTTON::BigEnable;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayEffect(isRed ? kSFX::CONFIRM : kSFX::CANCEL);
    // The action may close the popup, which gives this button back to its pool.
    Action callback = m_Callback;
    // Without an action the touch just plays its sound.
    if (callback)
        callback();
}

void UICustomButton::DisposeObject() {
    m_Callback = nullptr;
}
