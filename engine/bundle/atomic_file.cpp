/*
 * Replaces a whole file in one step. Both entry points build a TempWriter, feed it bytes and
 * commit only if each write succeeded; commit flushes, closes and renames the temporary file over
 * the target. Until that rename the target keeps its old content, and a writer destroyed without
 * it deletes its temporary file. A process-wide byte limit can make writes fail on purpose.
 */
#include "engine/bundle/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::bundle {

namespace {

// Negative means no limit. The limit is compared with each writer's own m_Written, so every file
// starts counting from zero.
std::atomic<std::int64_t> g_FailAfter{-1};

// Appending to the full target path keeps both files in one directory, which rename needs to stay
// on one filesystem: "a/b.zip" may become "a/b.zip.1234-567-0.part".
std::filesystem::path tempPathFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    std::string suffix = "." + std::to_string(::getpid()) + "-" + std::to_string(rd() % 100000) + "-" +
                         std::to_string(counter++) + kTEMP_SUFFIX;
    return target.string() + suffix;
}

class TempWriter {
public:
    explicit TempWriter(const std::filesystem::path& target) : m_Target(target), m_Temp(tempPathFor(target)) {
        m_Fd = ::open(m_Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (m_Fd < 0)
            fail("cannot create");
    }
    ~TempWriter() {
        if (m_Fd >= 0)
            ::close(m_Fd);
        if (!m_Done) {
            std::error_code ec;
            std::filesystem::remove(m_Temp, ec);
        }
    }

    bool write(const std::uint8_t* data, std::size_t size) {
        if (m_Fd < 0)
            return false;
        // A write may take fewer bytes than asked, so the loop advances by what was accepted. With
        // a limit of 10, a 16-byte write stores 10 bytes, then fails on the next pass.
        while (size > 0) {
            std::size_t chunk = size;
            std::int64_t limit = g_FailAfter.load();
            if (limit >= 0) {
                auto cap = static_cast<std::uint64_t>(limit);
                std::uint64_t left = cap > m_Written ? cap - m_Written : 0;
                if (left == 0)
                    return fail("write interrupted");
                chunk = std::min<std::size_t>(chunk, left);
            }
            ssize_t n = ::write(m_Fd, data, chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail("write failed");
            data += n;
            size -= static_cast<std::size_t>(n);
            m_Written += static_cast<std::uint64_t>(n);
        }
        return true;
    }

    bool commit() {
        if (m_Fd < 0)
            return false;
        // Data must reach the disk before the rename, or a crash could leave the new name on
        // incomplete content.
        if (::fsync(m_Fd) != 0)
            return fail("flush failed");
        int fd = m_Fd;
        // Cleared before closing so that neither fail() nor the destructor closes the same
        // descriptor twice.
        m_Fd = -1;
        if (::close(fd) != 0)
            return fail("close failed");
        if (std::rename(m_Temp.c_str(), m_Target.c_str()) != 0)
            return fail("rename failed");
        m_Done = true;
        // The rename is an entry in the directory, so that is flushed too. Failure here is ignored
        // because the new file is already in place.
        int dir = ::open(m_Target.parent_path().empty() ? "." : m_Target.parent_path().c_str(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }

private:
    // Closing the descriptor makes later write and commit calls return false.
    bool fail(const char* what) {
        logWarning(std::string("file write: ") + what + " " + m_Target.string() + ": " +
                   std::strerror(errno));
        if (m_Fd >= 0) {
            ::close(m_Fd);
            m_Fd = -1;
        }
        return false;
    }

    std::filesystem::path m_Target;
    std::filesystem::path m_Temp;
    int m_Fd = -1;
    std::uint64_t m_Written = 0;
    bool m_Done = false;
};

}  // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    TempWriter writer(target);
    return writer.write(bytes.data(), bytes.size()) && writer.commit();
}

bool copyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
        logWarning("file copy: cannot read " + source.string());
        return false;
    }
    TempWriter writer(target);
    std::vector<std::uint8_t> buffer(1 << 20);
    bool ok = true;
    std::size_t n = 0;
    while (ok && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        ok = writer.write(buffer.data(), n);
    // fread returns 0 both at the end and on an error; without this check a truncated copy would
    // be committed.
    if (std::ferror(in))
        ok = false;
    std::fclose(in);
    return ok && writer.commit();
}

void setWriteFaultForTesting(std::optional<std::uint64_t> failAfterBytes) {
    g_FailAfter = failAfterBytes ? static_cast<std::int64_t>(*failAfterBytes) : -1;
}

}  // namespace engine::bundle
