/*
 * Registers how a bundle entry becomes an AudioClip; the result is null when fromBytes cannot load
 * it.
 */
#include "engine/audio/audio_asset_loader.h"

#include "engine/audio/audio_clip.h"
#include "engine/bundle/asset_loaders.h"

namespace engine {

void registerAudioAssetLoader() {
    bundle::AssetLoaders::set<AudioClip>([](const bundle::AssetData& data) {
        return AudioClip::fromBytes(std::string(data.m_Name), data.m_Bytes);
    });
}

}  // namespace engine
