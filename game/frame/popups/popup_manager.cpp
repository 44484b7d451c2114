/*
 * Takes a popup from the pool, fills in its text, captions and callbacks, shows it and returns it.
 * The public methods look up the text in the local or bundle table, or take it ready-made, and
 * most then hand over to OneButton or YesNo. The exit popup has its own sequence, because its
 * confirm action must wait until the popup has closed. Captions and sounds are read from the
 * shared settings during the call, so changing those later does not alter a popup already built.
 */
#include "game/frame/popups/popup_manager.h"

#include "engine/core/log.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_popup.h"
#include "game/services/sound_manager.h"
#include "game/tables/text_manager.h"

namespace {
constexpr int kSTYLE_CANCEL = 0;
constexpr int kSTYLE_CONFIRM = 1;
}  // namespace

// Returns an action that plays the sound and then runs the callback; either may be empty. The
// sound name is copied into the lambda, because a reference would follow the member, which
// SetBtnSFX can change before the button is pressed.
Action PopupManager::WithSound(const std::string& sfx, Action callback) const {
    return [sfx, callback = std::move(callback)] {
        if (!sfx.empty())
            SoundManager::Instance()->PlayEffect(sfx);
        if (callback)
            callback();
    };
}

UIPopUp* PopupManager::Take(const std::string& text) {
    if (!m_ShowSFX.empty())
        SoundManager::Instance()->PlayEffect(m_ShowSFX);
    UIPopUp* popup = PoolManager::Instance()->Pop<UIPopUp>();
    // With no popup the caller gets nullptr and its callbacks are dropped unrun, so code that
    // waits for one of them must check the result.
    if (!popup) {
        engine::logWarning("No generic popup in the pool");
        return nullptr;
    }
    popup->MainStringText(text);
    return popup;
}

UIPopUp* PopupManager::OneButton(const std::string& text, bool isDontEscapeEvent, Action confirmCallback) {
    UIPopUp* popup = Take(text);
    if (!popup)
        return nullptr;
    Action confirm = WithSound(m_BtnConfirmSFX, std::move(confirmCallback));
    popup->ButtonLocalSetting(m_BtnConfirmTextCode, kSTYLE_CONFIRM, confirm);
    // The back key shares the confirm action: with a single button, closing that way counts as
    // confirming. When isDontEscapeEvent is true the popup ignores the key.
    popup->EscapeEventSetting(confirm);
    popup->DontEscapeEvent(isDontEscapeEvent);
    popup->Show();
    return popup;
}

UIPopUp* PopupManager::YesNo(const std::string& text, bool isDontEscapeEvent, Action confirmCallback,
                             Action cancelCallback) {
    UIPopUp* popup = Take(text);
    if (!popup)
        return nullptr;
    Action cancel = WithSound(m_BtnCancelSFX, std::move(cancelCallback));
    popup->LeftButtonLocalSetting(m_BtnCencelTextCode, kSTYLE_CANCEL, cancel);
    popup->RightButtonLocalSetting(m_BtnConfirmTextCode, kSTYLE_CONFIRM,
                                   WithSound(m_BtnConfirmSFX, std::move(confirmCallback)));
    // Here the back key stands for the left button, with the same sound and the same cancel
    // callback.
    popup->EscapeEventSetting(cancel);
    popup->DontEscapeEvent(isDontEscapeEvent);
    popup->Show();
    return popup;
}

UIPopUp* PopupManager::ShowLocalPopup(int localTextCode, bool isDontEscapeEvent, Action confirmCallback) {
    return OneButton(TextManager::Instance()->GetLocalText(localTextCode), isDontEscapeEvent,
                     std::move(confirmCallback));
}

UIPopUp* PopupManager::ShowPopup(int bundleTextCode, bool isDontEscapeEvent, Action confirmCallback) {
    return OneButton(TextManager::Instance()->GetBundleText(bundleTextCode), isDontEscapeEvent,
                     std::move(confirmCallback));
}

UIPopUp* PopupManager::ShowPopup(const std::string& text, bool isDontEscapeEvent, Action confirmCallback) {
    return OneButton(text, isDontEscapeEvent, std::move(confirmCallback));
}

UIPopUp* PopupManager::ShowLocalYesNoPopup(int localTextCode, bool isDontEscapeEvent, Action confirmCallback,
                                           Action cancelCallback) {
    return YesNo(TextManager::Instance()->GetLocalText(localTextCode), isDontEscapeEvent,
                 std::move(confirmCallback), std::move(cancelCallback));
}

UIPopUp* PopupManager::ShowLocalYesNoPopup(const std::string& text, bool isDontEscapeEvent,
                                           Action confirmCallback, Action cancelCallback) {
    return YesNo(text, isDontEscapeEvent, std::move(confirmCallback), std::move(cancelCallback));
}

UIPopUp* PopupManager::ShowYesNoPopup(int bundleTextCode, Action confirmCallback, Action cancelCallback) {
    return YesNo(TextManager::Instance()->GetBundleText(bundleTextCode), false, std::move(confirmCallback),
                 std::move(cancelCallback));
}

UIPopUp* PopupManager::ShowYesNoPopup(const std::string& text, Action confirmCallback,
                                      Action cancelCallback) {
    return YesNo(text, false, std::move(confirmCallback), std::move(cancelCallback));
}

UIPopUp* PopupManager::ShowExitYesNoPopup(int bundleTextCode, Action exitCallback, Action cancelCallback) {
    UIPopUp* popup = Take(TextManager::Instance()->GetBundleText(bundleTextCode));
    if (!popup)
        return nullptr;
    Action cancel = WithSound(m_BtnCancelSFX, std::move(cancelCallback));
    popup->LeftButtonLocalSetting(m_BtnCencelTextCode, kSTYLE_CANCEL, cancel);
    // The confirm button only stores exitCallback in the popup. The button then closes the popup,
    // and DisposeObject runs the stored callback as its last step. The weak handle turns the press
    // into a no-op if the popup object is gone by then.
    engine::Weak<UIPopUp> weak(popup);
    popup->RightButtonLocalSetting(m_BtnConfirmTextCode, kSTYLE_CONFIRM,
                                   [weak, exitCallback = std::move(exitCallback)] {
                                       if (UIPopUp* p = weak.get())
                                           p->ExitEventSetting(exitCallback);
                                   });
    popup->EscapeEventSetting(cancel);
    popup->DontEscapeEvent(false);
    popup->Show();
    return popup;
}
