#pragma once
// Turns an entry's bytes into an object of a given type. The bundle layer knows text and bytes; pictures,
// atlases, audio and video register their loaders here, so this layer never depends on them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine::bundle {

struct AssetData {
    std::string_view m_BundleName;
    std::string_view m_Path;  // full entry path
    std::string_view m_Name;  // file name without extension: the asset's name
    std::span<const std::uint8_t> m_Bytes;
    // Reads another entry of the same bundle, by a path relative to this entry's folder (an atlas's
    // texture); nothing when it is missing. Valid only during the loader call.
    std::function<std::optional<std::vector<std::uint8_t>>(std::string_view relativePath)> m_ReadSibling;
};

using AssetTypeKey = const void*;

// One key per type, stable for the whole program, without RTTI.
template <class T>
AssetTypeKey assetTypeKey() {
    static const char key = 0;
    return &key;
}

class AssetLoaders {
public:
    using ErasedLoader = std::function<std::shared_ptr<void>(const AssetData&)>;

    // A loader answers nothing for bytes it cannot decode (and logs why).
    template <class T>
    static void set(std::function<std::shared_ptr<T>(const AssetData&)> loader) {
        setErased(assetTypeKey<T>(),
                  [loader = std::move(loader)](const AssetData& data) -> std::shared_ptr<void> {
                      return loader(data);
                  });
    }
    template <class T>
    static void clear() {
        setErased(assetTypeKey<T>(), nullptr);
    }

    static ErasedLoader find(AssetTypeKey key);
    static void setErased(AssetTypeKey key, ErasedLoader loader);
};

}  // namespace engine::bundle
