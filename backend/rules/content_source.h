#pragma once
// Where the server reads its game tables and episode scripts from. Paths are asset paths without extension
// ("Scripts/ITEM", "Scripts/Story/EP01"); an implementation answers the JSON text or nothing.
#include <memory>
#include <optional>
#include <string>

namespace backend {

class ContentSource {
public:
    virtual ~ContentSource() = default;
    virtual std::optional<std::string> readJson(const std::string& path) const = 0;
    virtual std::string describe() const = 0;
};

// A folder laid out like the scripts bundle's source: <folder>/Scripts/ITEM.json, ...
std::unique_ptr<ContentSource> openFolderContent(const std::string& folder);

}  // namespace backend
