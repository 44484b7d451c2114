#pragma once
// The folder a whole-flow test runs the game in: fresh for each test, removed when the test passed and kept
// (its path printed) when it failed, so the run's log, events and screenshots can be looked at.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

class RunFolder {
public:
    explicit RunFolder(const std::string& prefix) {
        std::random_device random;
        m_Path = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_Path);
    }
    // Removes the folder, or keeps it when `failed`.
    void Finish(bool failed) const {
        std::error_code ec;
        if (!failed)
            std::filesystem::remove_all(m_Path, ec);
        else
            std::fprintf(stderr, "kept %s\n", m_Path.c_str());
    }
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};
