#pragma once
// Interface sounds the stage layers play themselves (the log screen's back key). The game installs the
// player at boot; until then nothing plays.
#include <functional>
#include <string_view>

namespace VNStageSound {

// Clip names of the game's interface effects.
inline constexpr std::string_view kCANCEL = "CANCEL";

using EffectPlayer = std::function<void(std::string_view clipName)>;
void SetEffectPlayer(EffectPlayer player);
void PlayEffect(std::string_view clipName);

}  // namespace VNStageSound
