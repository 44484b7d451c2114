// "onRestoreAccountData": moves another account's progress into the caller's account.
#include "backend/auth/secrets.h"
#include "backend/functions/functions.h"
#include "backend/store/store.h"
#include "engine/core/log.h"

namespace backend {
namespace {

// Moves a dormant guest account's record into the caller's account, or deletes the caller's
// account. A restore finds the source account, checks that it may be taken, archives the caller's
// old record, moves the new one in and empties the source, with its store calls going through
// ctx.m_Tx. Outcomes the player can be told about travel as a RESULT number in a successful
// answer, while malformed requests and failed store writes are returned as errors.
constexpr int kRESULT_DONE = 1;
constexpr int kRESULT_NOT_FOUND = 101;
constexpr int kRESULT_NOT_ELIGIBLE = 102;

Outcome result(CallContext& ctx, int code) {
    ctx.m_Answer["RESULT"] = code;
    return std::nullopt;
}

}  // namespace

Outcome runRestoreAccount(CallContext& ctx, int api, const Value& request) {
    if (api != 1)
        return fail(error::kUNKNOWN_API, api);
    auto code = request.find("TARGET_UUID");
    if (code == request.end() || !code->is_string() || code->get<std::string>().size() > 64)
        return fail(error::kMALFORMED);
    UserTransaction& tx = *ctx.m_Tx;
    std::string targetUid;
    std::string codeHash;
    // In "code" mode TARGET_UUID is a restore code, looked up by its hash; otherwise it is the
    // account id itself. codeHash stays empty in the second case, which later skips marking a code
    // as used.
    if (ctx.config().m_RestoreMode == "code") {
        codeHash = sha256Hex(code->get<std::string>());
        auto row = tx.findRestoreCode(codeHash);
        if (!row || row->m_IsUsed || row->m_Expires < ctx.m_Now)
            return result(ctx, kRESULT_NOT_FOUND);
        targetUid = row->m_Uid;
    } else {
        targetUid = code->get<std::string>();
    }
    // Restoring from oneself would end with the caller's own account being deleted.
    if (targetUid == ctx.m_Uid)
        return result(ctx, kRESULT_NOT_ELIGIBLE);
    auto target = tx.loadUser(targetUid);
    if (!target)
        return result(ctx, kRESULT_NOT_FOUND);
    auto record = engine::json::parse(target->m_Record, "restore target");
    if (target->m_State != "active" || !record || !record->is_object() || record->empty())
        return result(ctx, kRESULT_NOT_ELIGIBLE);
    // A guest account that is not in use; a linked account signs in with its provider instead.
    if (!target->m_IsAnonymous ||
        ctx.m_Now - record->value("ACTIVE_DT", int64_t{0}) < ctx.config().m_RestoreIdleMs)
        return result(ctx, kRESULT_NOT_ELIGIBLE);

    // Must come before the move below, which overwrites the caller's old progress.
    tx.audit(ctx.m_Uid, ctx.m_Now, "restore-archive", engine::json::dump(ctx.m_Record));
    ctx.m_Record = std::move(*record);
    ctx.m_Record["ACTIVE_DT"] = ctx.m_Now;
    // The play in progress belonged to the replaced record.
    ctx.m_Server.erase("PLAY");
    // Emptied and no longer "active", so the same progress cannot be restored a second time.
    target->m_State = "deleted";
    target->m_Record = "{}";
    if (!tx.updateUser(*target) || !tx.deleteUserTokens(targetUid))
        return fail(error::kINVALID_STATE);
    if (!codeHash.empty())
        tx.markRestoreCodeUsed(codeHash);
    ctx.m_Audit.push_back({"restore", "from=" + targetUid});
    tx.audit(targetUid, ctx.m_Now, "restored-into", ctx.m_Uid);
    ctx.m_Changed = true;
    return result(ctx, kRESULT_DONE);
}

// "storyCheat" with API type 0 deletes the account; no other operation exists under that name.
Outcome runDropAccount(CallContext& ctx, int api, const Value& request) {
    if (api != 0)
        return fail(error::kUNKNOWN_API, api);
    ctx.m_Record = Value::object();
    ctx.m_Server = Value::object();
    ctx.m_State = "deleted";
    if (!ctx.m_Tx->deleteUserTokens(ctx.m_Uid))
        return fail(error::kINVALID_STATE);
    ctx.m_Audit.push_back({"account", "deleted"});
    ctx.m_Changed = true;
    ctx.m_Answer["RESULT"] = 1;
    return std::nullopt;
}

}  // namespace backend
