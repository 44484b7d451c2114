#pragma once

namespace engine {

// Lets content bundles load `AudioClip`s (.ogg, .wav) from their entries.
void registerAudioAssetLoader();

}  // namespace engine
