#pragma once
// Loads text and assets from content bundles (by bundle name and asset path, through the bundle settings)
// and from the application package.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bundle/bundle.h"
#include "game/frame/action.h"
#include "game/frame/enum_value.h"
#include "game/frame/singleton_game_object.h"

class ResourceManager : public SingletonGameObject<ResourceManager> {
    ENGINE_COMPONENT(ResourceManager, SingletonGameObject<ResourceManager>)
public:
    // Finds a loaded bundle by its lower-case name; the bundle manager installs it.
    using BundleSource = std::function<std::shared_ptr<engine::bundle::Bundle>(std::string_view name)>;
    static void SetBundleSource(BundleSource source);

    // The JSON text of `path` in the bundle; nothing when bundles are not served or the file is absent.
    std::optional<std::string> LoadBundleJson(EnumValue bundle, std::string_view path);
    std::optional<std::string> LoadBundleJson(std::string_view bundle, std::string_view path);
    std::optional<std::string> LoadBundleText(std::string_view bundle, std::string_view path,
                                              std::string_view extension);
    template <class T>
    std::shared_ptr<T> LoadBundle(EnumValue bundle, std::string_view path, std::string_view extension) {
        auto found = FindBundle(bundle.m_Name, path, extension);
        return found.first ? found.first->template load<T>(found.second) : nullptr;
    }

    // Package resources by path without extension.
    std::optional<std::string> LoadResourceJson(std::string_view path);
    // A raw file of the package's StreamingAssets folder, as UTF-8 text (empty when missing).
    void LoadStreamingAssetsToString(std::string_view path, ActionOf<const std::string&> callback);

    void DisposeObject() override;

private:
    // The bundle and the full entry path, or nothing.
    std::pair<std::shared_ptr<engine::bundle::Bundle>, std::string> FindBundle(std::string_view bundle,
                                                                               std::string_view path,
                                                                               std::string_view extension);
};
