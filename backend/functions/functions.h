#pragma once
// The callable functions' rules, one file each. `request` is the call's envelope (a JSON object).
#include "backend/rules/call_context.h"

namespace backend {

Outcome runUser(CallContext& ctx, int api, const Value& request);
Outcome runStory(CallContext& ctx, int api, const Value& request);
Outcome runShop(CallContext& ctx, int api, const Value& request);
Outcome runMail(CallContext& ctx, int api, const Value& request);
// Puts the deployment's starting mails into a new account's mailbox.
void addNewAccountMails(CallContext& ctx);
Outcome runMission(CallContext& ctx, int api, const Value& request);
Outcome runUpdateUserData(CallContext& ctx, int api, const Value& request);
Outcome runRestoreAccount(CallContext& ctx, int api, const Value& request);
Outcome runDropAccount(CallContext& ctx, int api, const Value& request);

// The status document with the server time.
Value serverStatus(const RulesConfig& config, int64_t now);

// The local-day offset learned from the envelope's LOCAL_DT, pinned for a week against zone hopping.
void learnTimeZone(CallContext& ctx, const Value& request);
// The answer's "SERVER" member: the server time and the pinned local-day offset in ms ("TZ_OFFSET"), so the
// client counts days as the server does.
Value serverClock(const CallContext& ctx, int64_t now);

// A name the client's input accepts: letters, digits and combining marks, 1..max code points.
bool isValidName(const std::string& name, int maxLength);

}  // namespace backend
