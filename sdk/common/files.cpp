/*
 * Replaces a private file as a whole or appends a line to a log. The replacement is built in a
 * temporary sibling, forced to disk and then renamed over the target, so a reader finds either the
 * old content or the new, not a mixture. Appending works on the target itself.
 */
#include "sdk/common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"

namespace sdk {

namespace {

// write() may accept only part of the data: if 4 of 10 bytes are taken, the next pass offers the
// remaining 6. A call interrupted by a signal is simply repeated.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

bool writePrivateFileAtomically(const std::filesystem::path& path, std::string_view data) {
    constexpr mode_t kMODE = 0600;
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    const std::filesystem::path temporary = path.string() + ".tmp";
    // O_TRUNC discards what an interrupted earlier write may have left, and O_NOFOLLOW makes the
    // open fail if the temporary name is a symbolic link.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kMODE);
    if (fd < 0) {
        engine::logError("could not write " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    // The file may have existed with wider rights; open() keeps those.
    bool ok = ::fchmod(fd, kMODE) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    // close() stands first so that it runs even after a failed step; its own failure also prevents
    // the rename.
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (ok) {
        // The rename itself survives a power cut only once the folder is synced.
        const int folder =
            ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    if (!ok) {
        engine::logError("could not write " + path.string() + ": " + std::strerror(errno));
        ::unlink(temporary.c_str());
    }
    return ok;
}

bool appendLine(const std::filesystem::path& path, std::string_view line) {
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << line << '\n';
    // Flushing before the test brings buffered write errors to light in time for the return value.
    out.flush();
    if (!out) {
        engine::logError("could not append to " + path.string());
        return false;
    }
    return true;
}

}  // namespace sdk
