/*
 * Forwards sound and toast requests to the sound manager and the toast pool. The observers are
 * called first, so they see a request even when no sound manager or toast is available.
 */
#include "game/screens/lobby/lobby_feedback.h"

#include <string>

#include "engine/core/enum_names.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_toast.h"
#include "game/services/sound_manager.h"
#include "game/tables/k_bundle.h"

void LobbyFeedback::PlayEffect(kSFX sfx) {
    if (s_EffectObserver)
        s_EffectObserver(sfx);
    SoundManager* sound = SoundManager::Instance();
    if (!sound)
        return;
    if (sfx == kSFX::EPISODE)
        sound->PlayEffect(kBUNDLE::SFX, sfx);
    else
        sound->PlayEffect(sfx);
}

void LobbyFeedback::PlayLobbyBGM() {
    // The track is looked up by the enumerator's name, so renaming kBGM::LOBBY changes the track
    // asked for.
    if (SoundManager* sound = SoundManager::Instance())
        sound->CheckPlayBGM(kBUNDLE::BGM, std::string(engine::enumName(kBGM::LOBBY)));
}

void LobbyFeedback::ShowToast(int bundleTextCode) {
    if (s_ToastObserver)
        s_ToastObserver(bundleTextCode);
    if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
        toast->Show(bundleTextCode, nullptr, 0, false);
}
