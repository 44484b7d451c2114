#pragma once

namespace engine {

// Lets content bundles load `VideoClip`s (.mp4) from their entries.
void registerVideoAssetLoader();

}  // namespace engine
