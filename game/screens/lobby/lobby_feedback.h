#pragma once
// Sounds and toasts of the lobby and episode screens.
#include "game/frame/enum_value.h"
#include "game/services/sound_names.h"

struct LobbyFeedback {
    // An interface effect by name: through the frame's sound hook when one is installed, else straight
    // from the effects bundle.
    static void PlayEffect(kSFX sfx);
    // The lobby music from the music bundle unless it already plays.
    static void PlayLobbyBGM();
    // A toast with a bundle text.
    static void ShowToast(int bundleTextCode);
};
