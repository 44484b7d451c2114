/*
 * Wraps file operations so that errors come back as plain results and go to the log. The core is
 * the atomic write: the bytes go to a temporary file beside the target, are flushed and synced,
 * and only then renamed over the target, so a reader sees either the old content or the new.
 * Before each step the write asks the test hook whether to go on. The hook is shared by all writes
 * in the process and guarded by one mutex.
 */
#include "engine/storage/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"

namespace engine::storage {

namespace fs = std::filesystem;

namespace {

std::mutex g_HookMutex;
std::function<bool(AtomicWriteStep)> g_Hook;
// Together with the process id this gives each write its own temporary name, also when threads
// write the same file at once.
std::atomic<unsigned> g_TemporaryCounter{0};

bool proceed(AtomicWriteStep step) {
    // The lock is held while the hook runs, so a hook must not itself start an atomic write or
    // replace the hook: std::mutex cannot be locked twice by one thread.
    std::lock_guard lock(g_HookMutex);
    return !g_Hook || g_Hook(step);
}

std::string errnoText() {
    return std::strerror(errno);
}

void logFailure(const char* action, const fs::path& file, const std::string& reason) {
    logWarning(std::string("storage: cannot ") + action + " " + file.string() + ": " + reason);
}

bool writeAll(std::FILE* out, std::string_view bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

void setAtomicWriteInterruptForTesting(std::function<bool(AtomicWriteStep)> hook) {
    std::lock_guard lock(g_HookMutex);
    g_Hook = std::move(hook);
}

bool createDirectories(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
        logFailure("create folder", folder, error ? error.message() : "not a folder");
        return false;
    }
    return true;
}

bool fileExists(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error);
}

bool removeFile(const fs::path& file) {
    std::error_code error;
    fs::remove(file, error);
    if (error) {
        logFailure("remove", file, error.message());
        return false;
    }
    return true;
}

std::optional<std::string> readBytes(const fs::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
        if (errno != ENOENT)
            logFailure("read", file, errnoText());
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), in)) > 0)
        bytes.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // so a partial read is not returned as the whole file.
    bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        logFailure("read", file, "read error");
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> readText(const fs::path& file) {
    auto bytes = readBytes(file);
    // rfind with position 0 can match only at the very start, which makes it a prefix test that
    // does not search the rest of the text.
    if (bytes && bytes->rfind("\xEF\xBB\xBF", 0) == 0)
        bytes->erase(0, 3);
    return bytes;
}

bool writeBytesAtomic(const fs::path& file, std::string_view bytes) {
    fs::path folder = file.parent_path();
    if (!folder.empty() && !createDirectories(folder))
        return false;
    // The temporary file shares the target's folder because rename cannot replace a file across
    // file systems. Preferences::load recognises leftovers by the ".tmp-" part, so change both
    // together.
    fs::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_TemporaryCounter++);

    if (!proceed(AtomicWriteStep::CreateTemporary))
        return false;
    // O_EXCL fails on an existing name instead of writing into that file. The owner-only mode
    // stays with the file through the rename, so the target ends up with it too.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        logFailure("create", temporary, errnoText());
        return false;
    }
    // From here on the stream owns the descriptor and fclose closes both; only when fdopen fails
    // must fd be closed by hand.
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        logFailure("open", temporary, errnoText());
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    // Logging comes first because fclose and unlink can overwrite errno.
    auto fail = [&](const char* action) {
        logFailure(action, temporary, errnoText());
        if (out)
            std::fclose(out);
        ::unlink(temporary.c_str());
        return false;
    };
    // For 5 bytes the halves are 2 and 3; for 1 byte they are 0 and 1, and writeAll accepts the
    // empty one.
    std::size_t half = bytes.size() / 2;
    // A test that stops between the halves leaves a partly written temporary file, as a crash would.
    auto stop = [&] {
        std::fflush(out);
        std::fclose(out);
        return false;
    };
    if (!proceed(AtomicWriteStep::WriteHalf))
        return stop();
    if (!writeAll(out, bytes.substr(0, half)))
        return fail("write");
    if (!proceed(AtomicWriteStep::WriteRest))
        return stop();
    if (!writeAll(out, bytes.substr(half)))
        return fail("write");
    if (!proceed(AtomicWriteStep::Flush))
        return stop();
    // fflush hands the stdio buffer to the kernel and fsync sends it on to the device. Both must
    // come before the rename, or a power loss could leave the target's name on incomplete content.
    if (std::fflush(out) != 0)
        return fail("flush");
    if (!proceed(AtomicWriteStep::Sync))
        return stop();
    if (::fsync(::fileno(out)) != 0)
        return fail("sync");
    if (!proceed(AtomicWriteStep::Close))
        return stop();
    // The stream is gone even when fclose reports an error, so `out` is cleared first to keep
    // fail() from closing it again.
    int closed = std::fclose(out);
    out = nullptr;
    if (closed != 0)
        return fail("close");
    if (!proceed(AtomicWriteStep::Rename))
        return false;
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return fail("replace");
    if (!proceed(AtomicWriteStep::SyncFolder))
        return true;  // the new file is in place already
    // Syncing the folder makes the rename itself survive a power loss.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace engine::storage
