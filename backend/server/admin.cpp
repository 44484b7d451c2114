/*
 * Runs one operator command on the database and returns 0 on success, 1 when the store or the
 * account lookup fails, and 2 for wrong usage. The schema is migrated before any account command
 * touches a user. Changes to an account and their audit line share one transaction, so neither is
 * stored without the other, and a flag set inside the lambda reports afterwards whether a suitable
 * account was found.
 */
#include "backend/server/admin.h"

#include "backend/auth/secrets.h"
#include "backend/functions/function_service.h"
#include "backend/store/store.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace backend {
namespace {

// 72 hours, or 259200000 ms, added to the current time in milliseconds.
constexpr int64_t kRESTORE_CODE_TTL_MS = 72LL * 3600 * 1000;

int usage(std::ostream& out) {
    out << "usage: storyserver admin --db ADDRESS migrate | restore-code UID | ban UID | unban UID | show "
           "UID\n";
    return 2;
}

int setState(Store& store, const std::string& uid, const char* state, std::ostream& out) {
    bool found = false;
    bool ok = store.transact([&](UserTransaction& tx) {
        auto row = tx.loadUser(uid);
        // A deleted account counts as absent, so neither ban nor unban can bring it back to
        // another state.
        if (!row || row->m_State == "deleted")
            return TxResult::Rollback;
        found = true;
        row->m_State = state;
        if (!tx.updateUser(*row))
            return TxResult::Rollback;
        tx.audit(uid, systemNowMs(), "admin", std::string("state=") + state);
        return TxResult::Commit;
    });
    if (!ok || !found) {
        out << "no such account\n";
        return 1;
    }
    out << uid << " is now " << state << "\n";
    return 0;
}

}  // namespace

int runAdmin(const std::vector<std::string>& args, std::ostream& out) {
    std::string db;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        // The option may stand anywhere among the arguments, and the last one wins. With nothing
        // after it, it is kept as an ordinary argument.
        if (args[i] == "--db" && i + 1 < args.size())
            db = args[++i];
        else
            rest.push_back(args[i]);
    }
    if (db.empty() || rest.empty())
        return usage(out);
    auto store = openStore(db, 1, 5000);
    if (!store)
        return 1;
    const std::string& command = rest[0];
    if (command == "migrate") {
        if (!store->migrate())
            return 1;
        out << "schema is up to date\n";
        return 0;
    }
    if (rest.size() != 2)
        return usage(out);
    const std::string& uid = rest[1];
    if (!store->migrate())
        return 1;
    if (command == "ban")
        return setState(*store, uid, "banned", out);
    if (command == "unban")
        return setState(*store, uid, "active", out);
    if (command == "restore-code") {
        auto code = randomAlnum(22);
        bool found = false;
        // Without a code the && stops before the transaction, so the lambda can dereference code
        // freely.
        bool ok = code && store->transact([&](UserTransaction& tx) {
            auto row = tx.loadUser(uid);
            if (!row || row->m_State != "active")
                return TxResult::Rollback;
            found = true;
            int64_t now = systemNowMs();
            if (!tx.insertRestoreCode(sha256Hex(*code), {uid, now + kRESTORE_CODE_TTL_MS, false}))
                return TxResult::Rollback;
            tx.audit(uid, now, "admin", "restore code issued");
            return TxResult::Commit;
        });
        if (!ok || !found) {
            out << "no such active account\n";
            return 1;
        }
        out << *code << "\n";  // shown once; only its hash is stored
        return 0;
    }
    if (command == "show") {
        bool found = false;
        // Only reads, so it ends in Rollback even on success. That is why found decides the exit
        // code here and the result of transact is ignored.
        store->transact([&](UserTransaction& tx) {
            auto row = tx.loadUser(uid);
            if (!row)
                return TxResult::Rollback;
            found = true;
            out << "state: " << row->m_State << "\nrecord: " << row->m_Record << "\naudit:\n";
            for (const auto& line : tx.listAudit(uid, 50))
                out << "  " << line.m_Dt << " " << line.m_Op << " " << line.m_Detail << "\n";
            return TxResult::Rollback;
        });
        if (!found)
            out << "no such account\n";
        return found ? 0 : 1;
    }
    return usage(out);
}

}  // namespace backend
