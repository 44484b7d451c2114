#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/rules/content_source.h"

namespace backend {
namespace {

class FolderContentSource final : public ContentSource {
public:
    explicit FolderContentSource(std::string folder) : m_Folder(std::move(folder)) {}

    std::optional<std::string> readJson(const std::string& path) const override {
        // Paths come from our own tables and code, but a script name is content: keep it inside the folder.
        if (path.find("..") != std::string::npos || path.starts_with("/"))
            return std::nullopt;
        std::ifstream in(std::filesystem::path(m_Folder) / (path + ".json"), std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string describe() const override { return "folder " + m_Folder; }

private:
    std::string m_Folder;
};

}  // namespace

std::unique_ptr<ContentSource> openFolderContent(const std::string& folder) {
    return std::make_unique<FolderContentSource>(folder);
}

}  // namespace backend
