#pragma once
// Built-in resources of the application package, read from a resource root folder, and the registry of
// templates (C++ functions that build an object tree, registered under a resource path).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Resources {
public:
    // Builds the template's tree under `parent` (nullptr: a scene root) and returns its root object.
    using Builder = std::function<GameObject*(GameObject* parent)>;

    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();

    // A file under the root by its path without extension ("Scripts/STRING_LOCAL"); tries the extensions
    // in order, then the bare name. Paths that leave the root ("..", absolute) are refused with a log line.
    static std::optional<std::filesystem::path> resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions);
    static std::optional<std::string> loadText(std::string_view path);
    static std::optional<std::string> loadBytes(std::string_view path,
                                                const std::vector<std::string>& extensions);
    // The text of the settings record `Settings/<name>.json` (engine/res/settings.h parses it).
    static std::optional<std::string> loadSettingsText(std::string_view name);

    static void registerTemplate(std::string path, Builder builder);
    static bool hasTemplate(std::string_view path);
    // Every registered template path, in order.
    static std::vector<std::string> templatePaths();
    static void clearTemplates();
    // The new root, or nullptr (and a log line) for an unknown path. Hooks of the new objects run before
    // this returns, once the whole tree is built.
    static GameObject* instantiate(std::string_view path, GameObject* parent = nullptr);

    // Frees every cached asset that nothing else holds; returns how many were freed.
    static size_t unloadUnused();
    // Adds a step to unloadUnused() for a cache this layer does not know (a content bundle's objects): it
    // frees what only it holds and returns how many it freed. Steps run after the asset caches.
    using UnloadStep = std::function<size_t()>;
    static void addUnloadStep(UnloadStep step);
};

}  // namespace engine
