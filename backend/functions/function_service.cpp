/*
 * Answers one call of a named function. call() picks the path: the status document at once,
 * heartbeat for the activity time, enveloped for the rest, while refuse checks a pending token
 * before an early refusal goes out. heartbeat and enveloped run a transaction lambda that checks
 * token, account and session in that order and fills an outer `out`, which is returned if the
 * store reports success. Rules work on a CallContext with parsed copies of the row's JSON, so
 * their changes to it last only once the row is written back and committed.
 */
#include "backend/functions/function_service.h"

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>

#include "backend/auth/secrets.h"
#include "backend/functions/functions.h"
#include "backend/rules/call_context.h"
#include "backend/rules/record_ops.h"
#include "backend/store/store.h"
#include "engine/core/log.h"

namespace backend {
namespace {

using Handler = Outcome (*)(CallContext&, int, const Value&);

// Names match exactly, including case. onGetServerData and onUpdateActiveDT are absent because
// call() deals with them itself; nullptr for any other name ends in a 404.
Handler handlerOf(const std::string& name) {
    if (name == "user")
        return runUser;
    if (name == "story")
        return runStory;
    if (name == "shop")
        return runShop;
    if (name == "mail")
        return runMail;
    if (name == "mission")
        return runMission;
    if (name == "onUpdateUserData")
        return runUpdateUserData;
    if (name == "onRestoreAccountData")
        return runRestoreAccount;
    if (name == "storyCheat")
        return runDropAccount;
    return nullptr;
}

CallResponse fault(int status, std::string name, std::string message) {
    CallResponse r;
    r.m_HttpStatus = status;
    r.m_ErrorStatus = std::move(name);
    r.m_ErrorMessage = std::move(message);
    return r;
}

CallResponse answer(const Value& v) {
    CallResponse r;
    r.m_Result = engine::json::dump(v);
    return r;
}

CallResponse unauthenticated() {
    return fault(401, "UNAUTHENTICATED", "missing, invalid or expired token");
}

// A game error travels as a normal HTTP 200 result with an ERROR member, unlike fault(), which
// sets the HTTP status and leaves the result empty.
CallResponse gameError(int code, int index) {
    return answer({{"ERROR", {{"CODE", code}, {"INDEX", index}}}});
}

// Each thread has its own engine, seeded on first use, so calls on different threads need no lock.
// The clock serves as seed only when RAND_bytes fails.
std::mt19937_64& rng() {
    thread_local std::mt19937_64 engine = [] {
        uint64_t seed = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed) != 1)
            seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return std::mt19937_64(seed);
    }();
    return engine;
}

// What makes two calls "the same request": everything but the client's clock readings.
std::string fingerprint(const std::string& function, const Value& envelope) {
    Value semantic = envelope;
    for (const char* k : {"UUID", "LOCAL_DT"})
        semantic.erase(k);
    // SELECT is reduced to its member names without DT, so {"ITEM": 5, "DT": 9} counts as ["ITEM"]
    // and a repeat with other values in it still matches.
    if (auto s = semantic.find("SELECT"); s != semantic.end() && s->is_object()) {
        Value order = Value::array();
        for (const auto& [key, value] : s->items())
            if (key != "DT")
                order.push_back(key);
        *s = order;
    }
    // The function name is hashed too, so equal envelopes sent to two functions do not share an
    // answer.
    return sha256Hex(function + "\n" + engine::json::dump(semantic));
}

// The full record as the sign-in fetch answers it: no ad-removal entry unless it is owned.
Value fullRecord(const Value& record, int64_t now) {
    // Works on a copy: the entry is dropped from the answer, not from the record that gets stored.
    Value out = record;
    if (auto items = out.find("ITEM"); items != out.end() && items->is_object()) {
        auto ad = items->find(std::to_string(kITEM_AD_REMOVE));
        if (ad != items->end() && ad->value("QTY", 0) <= 0)
            items->erase(ad);
    }
    out["SERVER"] = {{"DT", now}};
    return out;
}

}  // namespace

int64_t systemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// An empty clock falls back to systemNowMs. The store is held by reference and has to outlive the
// service.
FunctionService::FunctionService(Store& store, TableSet tables, RulesConfig config, Clock clock,
                                 int64_t deadlineMs)
    : m_Store(store),
      m_Tables(std::move(tables)),
      m_Config(std::move(config)),
      m_Clock(clock ? std::move(clock) : Clock(systemNowMs)),
      m_DeadlineMs(deadlineMs) {}

CallResponse FunctionService::call(const CallRequest& request) {
    // The time is read once, so expiry checks, the rule and the written timestamps of a call
    // agree.
    const int64_t now = m_Clock();
    // The status document is answered before any identity check, so it needs no sign-in.
    if (request.m_Function == "onGetServerData")
        return answer(serverStatus(m_Config, now));
    if (request.m_Function != "onUpdateActiveDT" && !handlerOf(request.m_Function))
        return refuse(request, now, fault(404, "NOT_FOUND", "no such function"));
    if (request.m_Uid.empty())
        return fault(401, "UNAUTHENTICATED", "sign in first");
    if (request.m_Function == "onUpdateActiveDT")
        return heartbeat(request, now);
    return enveloped(request, now);
}

CallResponse FunctionService::refuse(const CallRequest& request, int64_t now, CallResponse refusal) {
    // Without a hash there is no pending token check, so the refusal goes out as it is.
    if (request.m_TokenHash.empty())
        return refusal;
    std::optional<TokenRow> token;
    // If the token cannot be read, the caller gets the storage failure and not the refusal, since
    // nothing has shown the token to be valid.
    if (!m_Store.read([&](UserTransaction& tx) { token = tx.findToken(request.m_TokenHash); }))
        return fault(503, "UNAVAILABLE", "storage failure");
    if (!token || token->m_Kind != "id" || token->m_Uid != request.m_Uid || token->m_Expires < now)
        return unauthenticated();
    return refusal;
}

CallResponse FunctionService::heartbeat(const CallRequest& request, int64_t now) {
    auto data = engine::json::parse(request.m_DataJson, "heartbeat");
    if (!data || !data->is_object() || !data->value("UUID", Value()).is_string())
        return refuse(request, now,
                      fault(400, "INVALID_ARGUMENT", "the heartbeat takes {\"UUID\", \"PACKET\"}"));
    if ((*data)["UUID"].get<std::string>() != request.m_Uid) {
        engine::logWarning("heartbeat for another user refused");
        return refuse(request, now, fault(403, "PERMISSION_DENIED", "the call names another user"));
    }
    CallResponse out;
    bool ok = m_Store.transactUser(request.m_Uid, [&](UserTransaction& tx) {
        // Success is the preset answer; the branches that only skip the write roll back and leave
        // it in place.
        out = answer({{"RESULT", 1}});
        CallReadResult read = tx.loadForCall({request.m_Uid, request.m_TokenHash, now, {}, 0});
        if (!read.m_TokenValid) {
            out = unauthenticated();
            return TxResult::Rollback;
        }
        auto& row = read.m_Row;
        // A banned account gets the same 401 as a missing one here, whereas enveloped answers it
        // with a game error.
        if (!row || row->m_State != "active") {
            out = fault(401, "UNAUTHENTICATED", "no such account");
            return TxResult::Rollback;
        }
        auto record = engine::json::parse(row->m_Record, "record");
        auto server = engine::json::parse(row->m_Server, "server state");
        if (!record || !server || !record->is_object() || record->empty())
            return TxResult::Rollback;
        if (server->value("SESSION", std::string()) != sha256Hex(request.m_Session)) {
            out = gameError(error::kDUPLICATE_ACCESS, 0);
            return TxResult::Rollback;
        }
        // Limits writes to one per 30 seconds: a beat 20,000 ms after the stored time is answered
        // with RESULT 1 but writes nothing, and one at 30,000 ms is written.
        if (now - record->value("ACTIVE_DT", int64_t{0}) < 30'000)
            return TxResult::Rollback;
        (*record)["ACTIVE_DT"] = now;
        row->m_Record = engine::json::dump(*record);
        return tx.updateUser(*row) ? TxResult::Commit : TxResult::Rollback;
    });
    if (!ok)
        return fault(503, "UNAVAILABLE", "storage failure");
    return out;
}

CallResponse FunctionService::enveloped(const CallRequest& request, int64_t now) {
    // Taken before parsing, so the deadline also covers the wait for the transaction. The steady
    // clock keeps changes of the system time out of the measurement.
    const auto started = std::chrono::steady_clock::now();
    auto data = engine::json::parse(request.m_DataJson, "call data");
    // The payload is JSON inside JSON: data must be a string, and that string is parsed again to
    // give the envelope object.
    if (!data || !data->is_string())
        return refuse(request, now, fault(400, "INVALID_ARGUMENT", "data must be the envelope text"));
    auto envelope = engine::json::parse(data->get<std::string>(), "envelope");
    if (!envelope || !envelope->is_object())
        return refuse(request, now, fault(400, "INVALID_ARGUMENT", "the envelope is not an object"));
    auto uuid = envelope->find("UUID");
    if (uuid == envelope->end() || !uuid->is_string() || uuid->get<std::string>() != request.m_Uid) {
        engine::logWarning("call of " + request.m_Function + " naming another user refused");
        return refuse(request, now, fault(403, "PERMISSION_DENIED", "the call names another user"));
    }
    auto apiField = envelope->find("API_TYPE");
    // The range is checked before the cast to int, so an oversized number is refused and cannot
    // turn into some valid api.
    if (apiField == envelope->end() || !apiField->is_number_integer() ||
        apiField->get<int64_t>() < INT32_MIN || apiField->get<int64_t>() > INT32_MAX)
        return refuse(request, now, gameError(error::kMALFORMED, 0));
    const int api = static_cast<int>(apiField->get<int64_t>());
    auto version = envelope->find("SERVER_VERSION");
    bool review = false;
    // An empty version list switches the check off, and review then stays false.
    if (!m_Config.m_ServerVersions.empty()) {
        if (version == envelope->end() || !version->is_number_integer())
            return refuse(request, now, gameError(error::kVERSION, 0));
        int64_t v = version->get<int64_t>();
        if (std::find(m_Config.m_ServerVersions.begin(), m_Config.m_ServerVersions.end(), v) ==
            m_Config.m_ServerVersions.end())
            return refuse(request, now, gameError(error::kVERSION, 0));
        // The review list is consulted only for a version already accepted above; being listed
        // there alone does not admit a client.
        review = std::find(m_Config.m_ReviewServerVersions.begin(), m_Config.m_ReviewServerVersions.end(),
                           v) != m_Config.m_ReviewServerVersions.end();
    }
    // Without a review table set, review clients get the normal one.
    const Tables* tables = review && m_Tables.m_Review ? m_Tables.m_Review.get() : m_Tables.m_Normal.get();
    // This one call creates the session, so it skips the session check and is neither answered
    // from nor saved as a stored answer.
    const bool signIn = request.m_Function == "user" && api == 1;
    const Handler handler = handlerOf(request.m_Function);
    const std::string print = fingerprint(request.m_Function, *envelope);

    CallResponse out;
    const auto body = [&](UserTransaction& tx) {
        // Starts from a blank response, so nothing from an earlier run of the lambda can remain in
        // the answer.
        out = CallResponse{};
        // The answer of an earlier same request comes with the row (one read); it is used only once the
        // account and its session pass.
        CallReadResult read =
            tx.loadForCall({request.m_Uid, request.m_TokenHash, now, signIn ? std::string() : print,
                            now - m_Config.m_RetryWindowMs});
        if (!read.m_TokenValid) {
            out = unauthenticated();
            return TxResult::Rollback;
        }
        auto& row = read.m_Row;
        const auto& stored = read.m_Answer;
        if (!row || row->m_State == "deleted") {
            out = fault(401, "UNAUTHENTICATED", "no such account");
            return TxResult::Rollback;
        }
        if (row->m_State == "banned") {
            out = gameError(error::kBANNED, 0);
            return TxResult::Rollback;
        }
        CallContext ctx;
        ctx.m_Uid = request.m_Uid;
        ctx.m_Now = now;
        // signUpAnonymous stores an empty record text, which is not valid JSON, so it is read as
        // an empty object and not as a damaged record.
        auto record = row->m_Record.empty() ? std::optional<Value>(Value::object())
                                            : engine::json::parse(row->m_Record, "record");
        auto server = row->m_Server.empty() ? std::optional<Value>(Value::object())
                                            : engine::json::parse(row->m_Server, "server state");
        if (!record || !server) {
            out = fault(500, "INTERNAL", "the stored record is unreadable");
            return TxResult::Rollback;
        }
        ctx.m_Record = std::move(*record);
        ctx.m_Server = std::move(*server);
        // An empty record means the account has not completed its first sign-in, so other
        // functions are refused until then. A missing SESSION reads as an empty string, which
        // cannot equal a 64-character hash.
        if (!signIn && (ctx.m_Record.empty() || request.m_Session.empty() ||
                        ctx.m_Server.value("SESSION", std::string()) != sha256Hex(request.m_Session))) {
            out = gameError(error::kDUPLICATE_ACCESS, 0);
            return TxResult::Rollback;
        }
        // The repeat gets the earlier answer without running the rule, so a purchase sent twice is
        // charged once. Nothing has changed, hence the rollback.
        if (stored) {
            out.m_Result = *stored;
            return TxResult::Rollback;
        }
        ctx.m_Tables = tables;
        ctx.m_Config = &m_Config;
        ctx.m_Rng = &rng();
        ctx.m_Tx = &tx;
        ctx.m_IsAnonymous = row->m_IsAnonymous;
        learnTimeZone(ctx, *envelope);
        // The rule may have altered ctx before refusing; the rollback and the discarded ctx undo
        // that, so handlers need no clean-up of their own.
        Outcome refused = handler(ctx, api, *envelope);
        if (refused) {
            out = gameError(refused->m_Code, refused->m_Index);
            return TxResult::Rollback;
        }
        if (signIn) {
            auto session = randomToken(32);
            if (!session)
                return TxResult::Rollback;
            // Only the hash is stored, and the plain value goes out in the response. It replaces
            // the former session, so another device still using that one gets kDUPLICATE_ACCESS.
            // The hash is written only if the rule has set m_Changed.
            ctx.m_Server["SESSION"] = sha256Hex(*session);
            out.m_NewSession = *session;
        }
        const int64_t oldDt = ctx.m_Record.value("DT", int64_t{0});
        if (ctx.m_Changed && ctx.m_State != "deleted") {
            // DT must grow with each change even if the clock steps back: with oldDt 1000, a now
            // of 900 gives 1001 and a now of 2000 gives 2000.
            int64_t dt = std::max(now, oldDt + 1);
            ctx.m_Record["DT"] = dt;
            ctx.m_Answer["DT"] = dt;
        } else if (ctx.m_State != "deleted") {
            ctx.m_Answer["DT"] = oldDt;
        }
        ctx.m_Answer["SERVER"] = serverClock(ctx, now);
        Value result = ctx.m_Full ? fullRecord(ctx.m_Record, now) : ctx.m_Answer;
        // fullRecord sets only the time here; this gives the full answer the same SERVER member,
        // time-zone offset included, as the short one.
        result["SERVER"] = ctx.m_Answer["SERVER"];
        out.m_Result = engine::json::dump(result);
        // A call that changed nothing writes no row and stores no answer, so repeating it runs the
        // rule again.
        if (!ctx.m_Changed)
            return TxResult::Rollback;

        // Tested after the rule and before the first write below, so a late call can still be
        // dropped whole by the rollback.
        if (std::chrono::steady_clock::now() - started > std::chrono::milliseconds(m_DeadlineMs)) {
            out = fault(503, "DEADLINE_EXCEEDED", "the call took too long; nothing was changed");
            return TxResult::Rollback;
        }
        // Deleting an account empties its record but keeps the row, with its state and server
        // part, so later calls find it marked as deleted.
        row->m_Record = ctx.m_State == "deleted" ? std::string("{}") : engine::json::dump(ctx.m_Record);
        row->m_Server = engine::json::dump(ctx.m_Server);
        row->m_State = ctx.m_State;
        if (!tx.updateUser(*row))
            return TxResult::Rollback;
        // Saved in the same transaction as the record, so a change and the answer that guards
        // against its repeat are committed together. A deleted account is refused before stored
        // answers are looked at, so it needs none.
        if (!signIn && ctx.m_State != "deleted")
            tx.storeAnswer(request.m_Uid, print, now, out.m_Result);
        // Audit lines are written last and roll back with the rest. Each detail starts with
        // function and api, such as "shop/2 ".
        for (const auto& line : ctx.m_Audit)
            tx.audit(request.m_Uid, now, line.m_Op,
                     request.m_Function + "/" + std::to_string(api) + " " + line.m_Detail);
        return TxResult::Commit;
    };
    // A restore reads and closes another account: it runs serially, with every row it reads current.
    const bool ok = request.m_Function == "onRestoreAccountData" ? m_Store.transact(body)
                                                                 : m_Store.transactUser(request.m_Uid, body);
    if (!ok)
        // After a failed sync the batch may still reach the disk, so the answer promises only that a repeat
        // of the same request is safe (it is answered from the stored answer if the write survived).
        return fault(503, "UNAVAILABLE", "storage failure; the same request may be sent again");
    return out;
}

}  // namespace backend
