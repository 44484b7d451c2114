/*
 * Copies a named fixture into a randomly named temporary folder and offers reading, writing and
 * removal by paths relative to its content root. Tests also put their output in the base folder
 * beside the content, and the destructor deletes all of it.
 */
#pragma once
// A private copy of a fixture content tree that a test may change.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/json/json.h"

class FixtureCopy {
public:
    explicit FixtureCopy(const std::string& name) {
        const char* src = std::getenv("STORY_SOURCE_DIR");
        std::filesystem::path from =
            std::filesystem::path(src ? src : ".") / "tests/tools/storypack/fixtures" / name;
        std::random_device rd;
        m_Base = std::filesystem::temp_directory_path() / ("storypack-test-" + std::to_string(rd()));
        m_Root = m_Base / "content";
        // Only the base is created here; the recursive copy makes the content folder itself.
        std::filesystem::create_directories(m_Base);
        std::filesystem::copy(from, m_Root, std::filesystem::copy_options::recursive);
    }
    ~FixtureCopy() {
        // The error_code form keeps a failed clean-up from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Base, ec);
    }
    const std::filesystem::path& root() const { return m_Root; }
    const std::filesystem::path& base() const { return m_Base; }

    engine::json::Value readJson(const std::string& rel) const {
        std::ifstream in(m_Root / rel, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        // The result is used unchecked, so the file must exist and parse.
        return *engine::json::parse(text, rel);
    }
    void writeJson(const std::string& rel, const engine::json::Value& v) const { writeText(rel, v.dump(1)); }
    void writeText(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories((m_Root / rel).parent_path());
        std::ofstream(m_Root / rel, std::ios::binary | std::ios::trunc) << text;
    }
    // Takes a file or a whole folder.
    void remove(const std::string& rel) const { std::filesystem::remove_all(m_Root / rel); }

private:
    std::filesystem::path m_Base;
    std::filesystem::path m_Root;
};
