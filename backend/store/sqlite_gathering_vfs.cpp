#include "backend/store/sqlite_gathering_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/log.h"

namespace backend {
namespace {

// Gathered bytes are written out in pieces of at most this size: the default VFS writes no more than
// 128 KiB in one call (and reports a longer write as a full disk).
constexpr size_t kGATHER_LIMIT = 64 * 1024;

// The layout of a WAL file: a 32-byte header, then frames of a 24-byte header and a page each; bytes 4-7
// of a frame's header hold the database's size in pages on the frame that commits, 0 on any other.
constexpr int kLOG_HEADER_BYTES = 32;
constexpr int kFRAME_HEADER_BYTES = 24;

struct Pending {
    std::vector<char> m_Bytes;
    sqlite3_int64 m_Start = 0;        // the file offset of m_Bytes[0]
    int m_Failed = SQLITE_OK;         // a write made where no error could be returned, told at the next call
    sqlite3_int64 m_End = 0;          // the end of the frames written since the log (re)started
    sqlite3_int64 m_CommitPage = -1;  // the offset of the committing frame's page, once its header came
};

struct GatheringFile {
    sqlite3_file m_Base;
    sqlite3_file* m_Real;  // the underlying file, stored right after this struct
    Pending* m_Pending;    // WAL files only; null for every other file
};

// The WAL files of this thread holding gathered bytes: flushed before the thread touches any shared WAL
// index.
thread_local std::vector<GatheringFile*> t_Holding;

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<GatheringFile*>(f)->m_Real;
}

int flush(GatheringFile* file) {
    Pending* pending = file->m_Pending;
    if (!pending || pending->m_Bytes.empty())
        return SQLITE_OK;
    std::erase(t_Holding, file);
    const int rc = file->m_Real->pMethods->xWrite(
        file->m_Real, pending->m_Bytes.data(), static_cast<int>(pending->m_Bytes.size()), pending->m_Start);
    pending->m_Bytes.clear();
    return rc;
}

int flushAndReport(sqlite3_file* f) {
    auto* file = reinterpret_cast<GatheringFile*>(f);
    const int rc = flush(file);
    if (file->m_Pending && file->m_Pending->m_Failed != SQLITE_OK) {
        const int earlier = file->m_Pending->m_Failed;
        file->m_Pending->m_Failed = SQLITE_OK;
        return earlier;
    }
    return rc;
}

// The shared-memory calls cannot report a write error: it is kept for the file's next write, read or sync
// (a commit's own writes were already sent by its last write, see gatherWrite).
void flushThisThread() {
    while (!t_Holding.empty()) {
        GatheringFile* file = t_Holding.back();
        if (const int rc = flush(file); rc != SQLITE_OK && file->m_Pending->m_Failed == SQLITE_OK)
            file->m_Pending->m_Failed = rc;
    }
}

int gatherClose(sqlite3_file* f) {
    auto* file = reinterpret_cast<GatheringFile*>(f);
    const int flushed = flush(file);
    const int rc = file->m_Real->pMethods ? file->m_Real->pMethods->xClose(file->m_Real) : SQLITE_OK;
    delete file->m_Pending;
    file->m_Pending = nullptr;
    return flushed != SQLITE_OK ? flushed : rc;
}

int gatherRead(sqlite3_file* f, void* buffer, int n, sqlite3_int64 offset) {
    if (const int rc = flushAndReport(f); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xRead(real(f), buffer, n, offset);
}

// The writes of a commit are gathered up to its last one, the committing frame's page: that write sends
// them all to the file and returns their outcome, so a write that failed fails the commit before SQLite
// tells the WAL index of it (with synchronous=NORMAL no sync comes in between to report it). A write over
// bytes already written since the log started (SQLite rewriting a checksum chain after the commit frame)
// goes to the file at once, for the same reason.
int gatherWrite(sqlite3_file* f, const void* buffer, int n, sqlite3_int64 offset) {
    auto* file = reinterpret_cast<GatheringFile*>(f);
    Pending* pending = file->m_Pending;
    if (!pending)
        return real(f)->pMethods->xWrite(real(f), buffer, n, offset);
    const auto* bytes = static_cast<const char*>(buffer);
    const sqlite3_int64 end = pending->m_Start + static_cast<sqlite3_int64>(pending->m_Bytes.size());
    if (!pending->m_Bytes.empty() && offset >= pending->m_Start && offset + n <= end) {
        // A frame written again in the same transaction (SQLite rewrites its checksum chain).
        std::memcpy(pending->m_Bytes.data() + (offset - pending->m_Start), bytes, static_cast<size_t>(n));
        return SQLITE_OK;
    }
    if (offset == 0 || offset + n <= pending->m_End) {
        if (const int rc = flushAndReport(f); rc != SQLITE_OK)
            return rc;
        if (offset == 0)
            pending->m_End = kLOG_HEADER_BYTES;  // the log starts over
        return real(f)->pMethods->xWrite(real(f), buffer, n, offset);
    }
    const bool commits = offset == pending->m_CommitPage;
    pending->m_CommitPage = -1;
    if (n == kFRAME_HEADER_BYTES && (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0)
        pending->m_CommitPage = offset + kFRAME_HEADER_BYTES;
    pending->m_End = std::max(pending->m_End, offset + n);
    if (pending->m_Bytes.empty() || offset != end || pending->m_Bytes.size() + n > kGATHER_LIMIT) {
        if (const int rc = flushAndReport(f); rc != SQLITE_OK)
            return rc;
        if (static_cast<size_t>(n) >= kGATHER_LIMIT)
            return real(f)->pMethods->xWrite(real(f), buffer, n, offset);
        pending->m_Start = offset;
    }
    if (pending->m_Bytes.empty())
        t_Holding.push_back(file);
    pending->m_Bytes.insert(pending->m_Bytes.end(), bytes, bytes + n);
    return commits ? flushAndReport(f) : SQLITE_OK;
}

int gatherTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = flushAndReport(f); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}

int gatherSync(sqlite3_file* f, int flags) {
    if (const int rc = flushAndReport(f); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}

int gatherFileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (const int rc = flushAndReport(f); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xFileSize(real(f), size);
}

int gatherLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int gatherUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int gatherCheckReserved(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int gatherFileControl(sqlite3_file* f, int op, void* arg) {
    if (const int rc = flushAndReport(f); rc != SQLITE_OK)
        return rc;
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int gatherSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int gatherDevice(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int gatherShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    flushThisThread();
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int gatherShmLock(sqlite3_file* f, int offset, int n, int flags) {
    flushThisThread();
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void gatherShmBarrier(sqlite3_file* f) {
    flushThisThread();
    real(f)->pMethods->xShmBarrier(real(f));
}
int gatherShmUnmap(sqlite3_file* f, int deleteFlag) {
    flushThisThread();
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

const sqlite3_io_methods kMETHODS = {2,
                                     gatherClose,
                                     gatherRead,
                                     gatherWrite,
                                     gatherTruncate,
                                     gatherSync,
                                     gatherFileSize,
                                     gatherLock,
                                     gatherUnlock,
                                     gatherCheckReserved,
                                     gatherFileControl,
                                     gatherSectorSize,
                                     gatherDevice,
                                     gatherShmMap,
                                     gatherShmLock,
                                     gatherShmBarrier,
                                     gatherShmUnmap,
                                     nullptr,
                                     nullptr};

sqlite3_vfs* under(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

int gatherOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<GatheringFile*>(f);
    file->m_Real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->m_Pending = nullptr;
    const int rc = under(vfs)->xOpen(under(vfs), name, file->m_Real, flags, outFlags);
    file->m_Base.pMethods = file->m_Real->pMethods ? &kMETHODS : nullptr;
    if (rc == SQLITE_OK && file->m_Base.pMethods && (flags & SQLITE_OPEN_WAL))
        file->m_Pending = new Pending();
    return rc;
}
int gatherDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return under(vfs)->xDelete(under(vfs), name, syncDir);
}
int gatherAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return under(vfs)->xAccess(under(vfs), name, flags, out);
}
int gatherFullPath(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return under(vfs)->xFullPathname(under(vfs), name, size, out);
}
void* gatherDlOpen(sqlite3_vfs* vfs, const char* name) {
    return under(vfs)->xDlOpen(under(vfs), name);
}
void gatherDlError(sqlite3_vfs* vfs, int n, char* out) {
    under(vfs)->xDlError(under(vfs), n, out);
}
void (*gatherDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return under(vfs)->xDlSym(under(vfs), handle, symbol);
}
void gatherDlClose(sqlite3_vfs* vfs, void* handle) {
    under(vfs)->xDlClose(under(vfs), handle);
}
int gatherRandom(sqlite3_vfs* vfs, int n, char* out) {
    return under(vfs)->xRandomness(under(vfs), n, out);
}
int gatherSleep(sqlite3_vfs* vfs, int micros) {
    return under(vfs)->xSleep(under(vfs), micros);
}
int gatherTime(sqlite3_vfs* vfs, double* out) {
    return under(vfs)->xCurrentTime(under(vfs), out);
}
int gatherLastError(sqlite3_vfs* vfs, int n, char* out) {
    return under(vfs)->xGetLastError(under(vfs), n, out);
}
int gatherTime64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return under(vfs)->xCurrentTimeInt64(under(vfs), out);
}

struct Registered {
    std::string m_Name;
    sqlite3_vfs m_Vfs{};
};

}  // namespace

std::string gatheringVfs(const char* underlying) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Registered>> registered;
    std::lock_guard lock(mutex);
    sqlite3_vfs* real = sqlite3_vfs_find(underlying);
    if (!real || real->iVersion < 2) {
        engine::logError(std::string("sqlite: no VFS ") + (underlying ? underlying : "(default)") +
                         " to gather WAL writes over");
        return {};
    }
    const std::string name = std::string("gather-") + real->zName;
    if (registered.count(name))
        return name;
    auto entry = std::make_unique<Registered>();
    entry->m_Name = name;
    sqlite3_vfs& vfs = entry->m_Vfs;
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>((sizeof(GatheringFile) + 7) / 8 * 8) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = entry->m_Name.c_str();
    vfs.pAppData = real;
    vfs.xOpen = gatherOpen;
    vfs.xDelete = gatherDelete;
    vfs.xAccess = gatherAccess;
    vfs.xFullPathname = gatherFullPath;
    vfs.xDlOpen = gatherDlOpen;
    vfs.xDlError = gatherDlError;
    vfs.xDlSym = gatherDlSym;
    vfs.xDlClose = gatherDlClose;
    vfs.xRandomness = gatherRandom;
    vfs.xSleep = gatherSleep;
    vfs.xCurrentTime = gatherTime;
    vfs.xGetLastError = gatherLastError;
    vfs.xCurrentTimeInt64 = gatherTime64;
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) {
        engine::logError("sqlite: the WAL-gathering VFS could not be registered");
        return {};
    }
    registered.emplace(name, std::move(entry));
    return name;
}

}  // namespace backend
