/*
 * Registers a loader with the bundle system that builds a VideoClip from an asset's name and a
 * copy of its bytes.
 */
#include "engine/video/video_asset_loader.h"

#include "engine/bundle/asset_loaders.h"
#include "engine/video/video_clip.h"

namespace engine {

void registerVideoAssetLoader() {
    bundle::AssetLoaders::set<VideoClip>([](const bundle::AssetData& data) {
        return VideoClip::fromBytes(std::string(data.m_Name),
                                    std::vector<std::uint8_t>(data.m_Bytes.begin(), data.m_Bytes.end()));
    });
}

}  // namespace engine
