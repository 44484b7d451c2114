#include "engine/bundle/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine::bundle {

std::shared_ptr<const MappedFile> MappedFile::open(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        logWarning("bundle: cannot read " + path.string() + ": " + std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        logWarning("bundle: " + path.string() + " is not a readable file");
        ::close(fd);
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0) {
        ::close(fd);
        return std::shared_ptr<const MappedFile>(new MappedFile(nullptr, 0));
    }
    // Populated up front: the caller hashes every byte at once, and one pass over the page tables is
    // cheaper than a fault per page.
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    const int mapError = errno;
    ::close(fd);  // the mapping keeps the file
    if (data == MAP_FAILED) {
        logWarning("bundle: cannot map " + path.string() + ": " + std::strerror(mapError));
        return nullptr;
    }
    return std::shared_ptr<const MappedFile>(new MappedFile(static_cast<const std::uint8_t*>(data), size));
}

MappedFile::~MappedFile() {
    if (m_Data) {
        ::munmap(const_cast<std::uint8_t*>(m_Data), m_Size);
    }
}

}  // namespace engine::bundle
