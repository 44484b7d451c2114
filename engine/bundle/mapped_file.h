#pragma once
// A whole file mapped read-only into memory, so it can be hashed and its archive entries read from one
// pass over the bytes. The bundle cache writes its files through a temporary file and a rename, never in
// place, so a mapping it opens stays valid after the file is replaced or deleted.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace engine::bundle {

class MappedFile {
public:
    // Nothing (and a log line) when the file cannot be opened or mapped. An empty file maps to no bytes.
    static std::shared_ptr<const MappedFile> open(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {m_Data, m_Size}; }

    // Asks for the pages of a range ahead of reading it (one pass over the page tables instead of a fault
    // per page).
    void readAhead(std::size_t offset, std::size_t size) const;
    // Lets the pages of a range go from this process's memory once they have been read: they stay in the
    // system's file cache and come back on the next read. The bytes do not change.
    void letGo(std::size_t offset, std::size_t size) const;

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}

    const std::uint8_t* m_Data = nullptr;
    std::size_t m_Size = 0;
};

}  // namespace engine::bundle
