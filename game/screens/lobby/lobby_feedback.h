#pragma once
// Sounds and toasts of the lobby and episode screens.
#include <functional>

#include "game/frame/enum_value.h"
#include "game/services/sound_names.h"

struct LobbyFeedback {
    // An interface effect: the episode sound from the effects bundle, the others from the package.
    static void PlayEffect(kSFX sfx);
    // The lobby music from the music bundle unless it already plays.
    static void PlayLobbyBGM();
    // A toast with a bundle text.
    static void ShowToast(int bundleTextCode);

    // Sees every effect asked for (tests and the event log); empty by default.
    static inline std::function<void(kSFX)> s_EffectObserver;
    static inline std::function<void(int)> s_ToastObserver;
};
