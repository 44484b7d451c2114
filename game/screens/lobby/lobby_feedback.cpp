#include "game/screens/lobby/lobby_feedback.h"

#include <string>

#include "engine/core/enum_names.h"
#include "game/frame/pool_manager.h"
#include "game/frame/popups/ui_toast.h"
#include "game/frame/sound_seam.h"
#include "game/services/sound_manager.h"
#include "game/tables/k_bundle.h"

void LobbyFeedback::PlayEffect(kSFX sfx) {
    const std::string name(engine::enumName(sfx));
    if (SoundSeam::Get().m_PlayEffect) {
        SoundSeam::PlayEffect(name);
        return;
    }
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayEffect(kBUNDLE::SFX, sfx);
}

void LobbyFeedback::PlayLobbyBGM() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->CheckPlayBGM(kBUNDLE::BGM, std::string(engine::enumName(kBGM::LOBBY)));
}

void LobbyFeedback::ShowToast(int bundleTextCode) {
    if (UIToast* toast = PoolManager::Instance()->Pop<UIToast>())
        toast->Show(bundleTextCode, nullptr, 0, false);
}
