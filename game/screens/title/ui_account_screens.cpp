/*
 * Handles the player's input on the two account screens and shows what comes back. Linking passes
 * the service's answer through a weak reference to a routine on the screen, which closes it or
 * shows a popup. Restoring tests the story state and the code first, then turns the server's
 * result number into a popup or a toast.
 */
#include "game/screens/title/ui_account_screens.h"

#include "engine/ui/text_input.h"
#include "game/frame/game_manager.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/popup_manager.h"
#include "game/frame/popups/ui_toast.h"
#include "game/screens/title/network_account.h"
#include "game/screens/title/title_rules.h"
#include "game/services/backend_manager.h"
#include "game/services/sound_manager.h"

namespace {
void ShowToast(int bundleText) {
    if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
        toast->Show(bundleText, nullptr, 0, false);
}
void PlayEffect(std::string_view clip) {
    if (SoundManager::HasInstance())
        SoundManager::Instance()->PlayEffect(std::string(clip));
}
}  // namespace

void UIAccountLink::Initialization() {
    SLayer::Initialization();
}

void UIAccountLink::OnTouchGoogle() {
    PlayEffect("CLICK");
    // The answer may arrive after the screen is gone; the reference then gives null and the result
    // is dropped.
    engine::Weak<UIAccountLink> self(this);
    BackendManager::Instance()->LinkWithGoogle([self](bool success) {
        if (UIAccountLink* screen = self.get())
            screen->startRoutine(screen->DeferResult(success));
    });
}

engine::Routine UIAccountLink::DeferResult(bool success) {
    // Waiting a frame moves the closing or the popup out of the service's own callback.
    co_await engine::NextFrame{};
    if (success) {
        GameManager::Instance()->Pop(this);
        co_return;
    }
    PopupManager::Instance()->ShowPopup(kTEXT_LINK_FAILED, true, nullptr);
}

void UIAccountLink::OnEscapeEvent() {
    GameManager::Instance()->Pop(this);
}

void UIRestoreAccount::Initialization() {
    SLayer::Initialization();
}

void UIRestoreAccount::OnTouchRestore() {
    Restore(m_Input ? m_Input->value() : std::string());
}

void UIRestoreAccount::Restore(const std::string& code) {
    // The hook may not be installed, in which case nothing blocks the restore.
    if (s_IsStoryPlaying && s_IsStoryPlaying()) {
        ShowToast(kTEXT_STORY_PLAYING);
        return;
    }
    std::string valid = title_rules::ValidRestoreCode(code);
    if (valid.empty()) {
        PlayEffect("ERROR");
        ShowToast(kTEXT_INVALID_CODE);
        return;
    }
    // The callback captures nothing of the screen, so the result is shown even when the screen has
    // been closed meanwhile.
    NetworkAccount::ReqRestoreAccount(valid, [](int result) {
        PopupManager* popups = PopupManager::Instance();
        switch (result) {
            case 1:
                popups->ShowPopup(kTEXT_RESTORED, true, [] {
                    if (s_Restart)
                        s_Restart();
                });
                break;
            case 101:
                ShowToast(kTEXT_RESULT_101);
                break;
            case 102:
                ShowToast(kTEXT_RESULT_102);
                break;
            default:
                ShowToast(kTEXT_FAILED);
                break;
        }
    });
}

void UIRestoreAccount::OnEscapeEvent() {
    GameManager::Instance()->Pop(this);
}

void UIRestoreAccount::DisposeObject() {
    // OnTouchRestore tests this pointer, so clearing it keeps a late call from reading a destroyed
    // field.
    m_Input = nullptr;
    SLayer::DisposeObject();
}
