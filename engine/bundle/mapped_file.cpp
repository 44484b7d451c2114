#include "engine/bundle/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    // Not populated up front: the cache hashes the file a piece at a time and lets each piece go, so a
    // large bundle never lies in this process's memory whole.
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    const int mapError = errno;
    ::close(fd);  // the mapping keeps the file
    if (data == MAP_FAILED) {
        logWarning("bundle: cannot map " + path.string() + ": " + std::strerror(mapError));
        return nullptr;
    }
    return std::shared_ptr<const MappedFile>(new MappedFile(static_cast<const std::uint8_t*>(data), size));
}

namespace {

// The whole pages covering [offset, offset + size) of a mapping of `total` bytes at `base`.
bool pagesOf(const std::uint8_t* base, std::size_t total, std::size_t offset, std::size_t size, void*& start,
             std::size_t& length) {
    if (!base || size == 0 || offset >= total)
        return false;
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t first = offset / page * page;
    const std::size_t end = std::min(total, offset + size);
    start = const_cast<std::uint8_t*>(base) + first;
    length = end - first;
    return true;
}

}  // namespace

void MappedFile::readAhead(std::size_t offset, std::size_t size) const {
    void* start = nullptr;
    std::size_t length = 0;
    if (!pagesOf(m_Data, m_Size, offset, size, start, length))
        return;
#ifdef MADV_POPULATE_READ
    if (::madvise(start, length, MADV_POPULATE_READ) == 0)
        return;
#endif
    ::madvise(start, length, MADV_WILLNEED);
}

void MappedFile::letGo(std::size_t offset, std::size_t size) const {
    void* start = nullptr;
    std::size_t length = 0;
    // The mapping is private and never written: its pages are the file's, and dropping them only means
    // they are read again from the file cache when touched.
    if (pagesOf(m_Data, m_Size, offset, size, start, length))
        ::madvise(start, length, MADV_DONTNEED);
}

MappedFile::~MappedFile() {
    if (m_Data) {
        ::munmap(const_cast<std::uint8_t*>(m_Data), m_Size);
    }
}

}  // namespace engine::bundle
