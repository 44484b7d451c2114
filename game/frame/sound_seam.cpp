/*
 * Holds the one shared set of sound hooks, made empty on first use.
 */
#include "game/frame/sound_seam.h"

SoundSeam& SoundSeam::Get() {
    static SoundSeam seam;
    return seam;
}
