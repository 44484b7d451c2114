/*
 * Turns resource paths into file contents under one root folder, and template paths into object
 * trees. Loading runs from loadText or loadSettingsText through loadBytes to resolve, which vets
 * the path before it looks at the disk; failures come back as nullopt. The root and the template
 * registry are function-local statics shared by all callers, so setRoot affects only later
 * lookups.
 */
#include "engine/res/resources.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {
std::filesystem::path& rootPath() {
    static std::filesystem::path root = "res";
    return root;
}

std::map<std::string, Resources::Builder, std::less<>>& templates() {
    static std::map<std::string, Resources::Builder, std::less<>> map;
    return map;
}

const std::vector<std::string> kTEXT_EXTENSIONS = {".txt", ".json", ".csv", ".bytes", ".xml"};

// Judges the path's text without asking the disk: "a/b" passes, while "/a" and "a/../b" fail, the
// latter although it would end up inside the root.
bool staysInsideRoot(std::string_view path) {
    if (path.empty())
        return false;
    std::filesystem::path p{std::string(path)};
    // Joining an absolute path with operator/ replaces the left side, which would drop the root.
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return false;
    for (const auto& part : p) {
        if (part == "..")
            return false;
    }
    return true;
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
}  // namespace

void Resources::setRoot(std::filesystem::path root) {
    rootPath() = std::move(root);
}
const std::filesystem::path& Resources::root() {
    return rootPath();
}

std::optional<std::filesystem::path> Resources::resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions) {
    if (!staysInsideRoot(path)) {
        logError("Resource path refused: '" + std::string(path) + "'");
        return std::nullopt;
    }
    // With an error_code, is_regular_file returns false instead of throwing, so a missing file or
    // folder just leads to the next candidate.
    std::error_code ec;
    for (const auto& ext : extensions) {
        // The extension is appended, not substituted: "a.b" with ".txt" looks for "a.b.txt".
        auto candidate = rootPath() / (std::string(path) + ext);
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    auto bare = rootPath() / std::string(path);
    if (std::filesystem::is_regular_file(bare, ec))
        return bare;
    return std::nullopt;
}

std::optional<std::string> Resources::loadBytes(std::string_view path,
                                                const std::vector<std::string>& extensions) {
    auto file = resolve(path, extensions);
    if (!file) {
        logWarning("Resource not found: '" + std::string(path) + "'");
        return std::nullopt;
    }
    auto data = readFile(*file);
    if (!data)
        logError("Resource not readable: '" + file->string() + "'");
    return data;
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    return loadBytes(path, kTEXT_EXTENSIONS);
}

std::optional<std::string> Resources::loadSettingsText(std::string_view name) {
    // Stricter than resolve: a record name is a single file stem, so even "sub/name" is refused.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos) {
        logError("Settings name refused: '" + std::string(name) + "'");
        return std::nullopt;
    }
    return loadBytes("Settings/" + std::string(name), {".json"});
}

void Resources::registerTemplate(std::string path, Builder builder) {
    if (!builder) {
        logError("Template '" + path + "' registered without a builder");
        return;
    }
    // Registering a path again replaces its earlier builder.
    templates()[std::move(path)] = std::move(builder);
}

bool Resources::hasTemplate(std::string_view path) {
    return templates().count(path) > 0;
}
std::vector<std::string> Resources::templatePaths() {
    std::vector<std::string> paths;
    for (const auto& [path, builder] : templates())
        paths.push_back(path);
    return paths;
}

void Resources::clearTemplates() {
    templates().clear();
}

GameObject* Resources::instantiate(std::string_view path, GameObject* parent) {
    auto it = templates().find(path);
    if (it == templates().end()) {
        logError("Unknown template: '" + std::string(path) + "'");
        return nullptr;
    }
    // Paths whose builders are running now, shared by nested calls: if A builds B and B asks for
    // A, the second A is refused instead of recursing without end.
    static std::set<std::string, std::less<>> building;
    if (building.count(path)) {
        logError("Template '" + std::string(path) + "' instantiates itself; refused");
        return nullptr;
    }
    Scene* scene = parent ? &parent->scene() : Scene::current();
    if (!scene) {
        logError("Template '" + std::string(path) + "' not instantiated: there is no scene");
        return nullptr;
    }
    // The copy keeps the callable alive even if the builder replaces or clears its own registry
    // entry.
    Builder builder = it->second;  // the builder may register templates
    GameObject* root = nullptr;
    {
        // Set iterators stay valid while nested builds insert and erase other paths, so the marker
        // can be erased afterwards.
        auto marker = building.emplace(path).first;
        Scene::BuildScope scope(*scene);
        root = builder(parent);
        building.erase(marker);
    }
    if (!root)
        logError("Template '" + std::string(path) + "' built nothing");
    return root;
}

}  // namespace engine
