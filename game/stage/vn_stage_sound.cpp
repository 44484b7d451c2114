/*
 * Forwards clip names to one replaceable player, kept in a static built on first use; an empty
 * player makes PlayEffect do nothing.
 */
#include "game/stage/vn_stage_sound.h"

namespace VNStageSound {
namespace {

EffectPlayer& Player() {
    static EffectPlayer player;
    return player;
}

}  // namespace

void SetEffectPlayer(EffectPlayer player) {
    Player() = std::move(player);
}

void PlayEffect(std::string_view clipName) {
    if (Player())
        Player()(clipName);
}

}  // namespace VNStageSound
