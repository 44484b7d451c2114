#include "tests/backend/store/failing_sync_vfs.h"

#include <pthread.h>
#include <sqlite3.h>

#include <cstring>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace backend::testing {
namespace {

std::atomic<bool> g_SyncFails{false};
std::atomic<bool> g_LogWritesFail{false};
std::mutex g_HoldMutex;
std::condition_variable g_Released;
bool g_Held = false;
sqlite3_vfs* g_Real = nullptr;
sqlite3_vfs g_Vfs;
sqlite3_io_methods g_Methods;

struct ShimFile {
    sqlite3_file m_Base;
    sqlite3_file* m_Real;  // stored right after this struct
    bool m_IsLog;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->m_Real;
}

int shimClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int shimRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), b, n, o);
}
int shimWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (g_LogWritesFail && reinterpret_cast<ShimFile*>(f)->m_IsLog)
        return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 s) {
    return real(f)->pMethods->xTruncate(real(f), s);
}
int shimSync(sqlite3_file* f, int flags) {
    char thread[16] = {};
    if (pthread_getname_np(pthread_self(), thread, sizeof(thread)) == 0 &&
        std::strcmp(thread, "sqlite-sync") == 0) {
        std::unique_lock lock(g_HoldMutex);
        g_Released.wait(lock, [] { return !g_Held; });
    }
    if (g_SyncFails)
        return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* s) {
    return real(f)->pMethods->xFileSize(real(f), s);
}
int shimLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int shimUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int shimCheckReserved(sqlite3_file* f, int* r) {
    return real(f)->pMethods->xCheckReservedLock(real(f), r);
}
int shimFileControl(sqlite3_file* f, int op, void* a) {
    return real(f)->pMethods->xFileControl(real(f), op, a);
}
int shimSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int shimDevice(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int shimShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), i, s, e, p);
}
int shimShmLock(sqlite3_file* f, int o, int n, int fl) {
    return real(f)->pMethods->xShmLock(real(f), o, n, fl);
}
void shimShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int shimShmUnmap(sqlite3_file* f, int d) {
    return real(f)->pMethods->xShmUnmap(real(f), d);
}

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->m_Real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->m_IsLog = (flags & SQLITE_OPEN_WAL) != 0;
    int rc = g_Real->xOpen(g_Real, name, shim->m_Real, flags, out);
    shim->m_Base.pMethods = shim->m_Real->pMethods ? &g_Methods : nullptr;
    return rc;
}
int shimDelete(sqlite3_vfs*, const char* n, int s) {
    return g_Real->xDelete(g_Real, n, s);
}
int shimAccess(sqlite3_vfs*, const char* n, int f, int* r) {
    return g_Real->xAccess(g_Real, n, f, r);
}
int shimFullPath(sqlite3_vfs*, const char* n, int size, char* out) {
    return g_Real->xFullPathname(g_Real, n, size, out);
}
int shimRandom(sqlite3_vfs*, int n, char* out) {
    return g_Real->xRandomness(g_Real, n, out);
}
int shimSleep(sqlite3_vfs*, int us) {
    return g_Real->xSleep(g_Real, us);
}
int shimTime(sqlite3_vfs*, double* t) {
    return g_Real->xCurrentTime(g_Real, t);
}
int shimLastError(sqlite3_vfs*, int n, char* b) {
    return g_Real->xGetLastError(g_Real, n, b);
}
int shimTime64(sqlite3_vfs*, sqlite3_int64* t) {
    return g_Real->xCurrentTimeInt64(g_Real, t);
}

}  // namespace

bool registerFailingSyncVfs() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        g_Real = sqlite3_vfs_find(nullptr);
        if (!g_Real)
            return;
        g_Methods = sqlite3_io_methods{2,
                                       shimClose,
                                       shimRead,
                                       shimWrite,
                                       shimTruncate,
                                       shimSync,
                                       shimFileSize,
                                       shimLock,
                                       shimUnlock,
                                       shimCheckReserved,
                                       shimFileControl,
                                       shimSectorSize,
                                       shimDevice,
                                       shimShmMap,
                                       shimShmLock,
                                       shimShmBarrier,
                                       shimShmUnmap,
                                       nullptr,
                                       nullptr};
        g_Vfs = sqlite3_vfs{};
        g_Vfs.iVersion = 2;
        g_Vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_Real->szOsFile;
        g_Vfs.mxPathname = g_Real->mxPathname;
        g_Vfs.zName = "failsync";
        g_Vfs.xOpen = shimOpen;
        g_Vfs.xDelete = shimDelete;
        g_Vfs.xAccess = shimAccess;
        g_Vfs.xFullPathname = shimFullPath;
        g_Vfs.xRandomness = shimRandom;
        g_Vfs.xSleep = shimSleep;
        g_Vfs.xCurrentTime = shimTime;
        g_Vfs.xGetLastError = shimLastError;
        g_Vfs.xCurrentTimeInt64 = shimTime64;
        ok = sqlite3_vfs_register(&g_Vfs, 0) == SQLITE_OK;
    });
    return ok;
}

void setSyncFails(bool fails) {
    g_SyncFails = fails;
}

void setLogWritesFail(bool fail) {
    g_LogWritesFail = fail;
}

void holdSyncs(bool hold) {
    {
        std::lock_guard lock(g_HoldMutex);
        g_Held = hold;
    }
    g_Released.notify_all();
}

}  // namespace backend::testing
