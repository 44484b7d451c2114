/*
 * Measures whether a long stored history slows down the writes of an account. Three accounts are
 * created in one store, and one of them gets the history in a single transaction. A first series
 * of writes on the warm-up account is thrown away; then the fresh and the veteran account run the
 * identical series one after the other. The order matters, because the first series pays for costs
 * that would otherwise fall on the fresh account and flatter the ratio.
 */
#include "bench/server-load/history_rate.h"

#include <chrono>
#include <cstdio>

#include "backend/store/store.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using backend::TxResult;
using backend::UserTransaction;

constexpr int kWRITES = 1000;
constexpr int64_t kNOW = 1'800'000'000'000;

bool addUser(backend::Store& store, const std::string& uid) {
    return store.transact([&](UserTransaction& tx) {
        backend::UserRow row;
        row.m_Uid = uid;
        row.m_Record = "{\"DT\":0}";
        row.m_Server = "{}";
        row.m_Created = kNOW;
        return tx.insertUser(row) ? TxResult::Commit : TxResult::Rollback;
    });
}

// Writes per second of `kWRITES` calls of `uid`, one after another, each as a game call writes.
double writeRate(backend::Store& store, const std::string& uid, int64_t at) {
    auto start = Clock::now();
    for (int i = 0; i < kWRITES; ++i) {
        // Load, update, answer and audit line share one transaction, so the rate counts whole game
        // calls and not single statements.
        bool ok = store.transactUser(uid, [&](UserTransaction& tx) {
            auto row = tx.loadUser(uid);
            if (!row)
                return TxResult::Rollback;
            row->m_Record = "{\"DT\":" + std::to_string(at + i) + "}";
            tx.updateUser(*row);
            // The ids start with "write-" and the history's with "old-", so the veteran's new
            // answers never collide with its stored ones.
            tx.storeAnswer(uid, "write-" + std::to_string(i), at + i,
                           "{\"DT\":" + std::to_string(at + i) + "}");
            tx.audit(uid, at + i, "grant", "history bench");
            return TxResult::Commit;
        });
        if (!ok)
            return 0;
    }
    return kWRITES / std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

bool runHistoryRate(const std::string& database, int answers, std::ostream& out) {
    // The checks run left to right and stop at the first failure, so the tables are migrated
    // before any user is added.
    auto store = backend::openStore(database, 4, 5000);
    if (!store || !store->migrate() || !addUser(*store, "fresh") || !addUser(*store, "veteran") ||
        !addUser(*store, "warm-up"))
        return false;
    // The long history: answers of the last hours, all still inside the keep window, so none is pruned.
    bool stored = store->transact([&](UserTransaction& tx) {
        // Times end just before the timed writes begin: 1000 answers cover kNOW - 1000 to kNOW -
        // 1. One failed insert rolls back the whole history.
        for (int i = 0; i < answers; ++i)
            if (!tx.storeAnswer("veteran", "old-" + std::to_string(i), kNOW - answers + i, "{\"DT\":1}"))
                return TxResult::Rollback;
        return TxResult::Commit;
    });
    if (!stored)
        return false;
    writeRate(*store, "warm-up", kNOW);  // caches and reader connections, so neither account pays for them
    const double fresh = writeRate(*store, "fresh", kNOW);
    const double veteran = writeRate(*store, "veteran", kNOW);
    char line[200];
    // The ratio is veteran over fresh: 450 against 500 writes per second prints 0.900. A fresh
    // rate of 0 prints 0 instead of dividing by it.
    std::snprintf(
        line, sizeof line,
        "history: writes/s of a fresh account %.0f, of one with %d stored answers %.0f (ratio %.3f)\n", fresh,
        answers, veteran, fresh > 0 ? veteran / fresh : 0.0);
    out << line;
    return fresh > 0 && veteran > 0;
}

}  // namespace bench
