// "user": sign-in fetch, costume, review, tutorial, attendance.
#include "backend/functions/functions.h"
#include "backend/rules/random_pick.h"
#include "backend/rules/record_ops.h"
#include "backend/rules/request_fields.h"

namespace backend {
namespace {

// Creates the record on first contact, then fills gaps in it, so a new account passes through the
// same name, ad and mission steps as a returning one.
Outcome signInFetch(CallContext& ctx, const Value& request) {
    if (!ctx.m_Record.is_object() || ctx.m_Record.empty()) {
        ctx.m_Record = newRecord(ctx);
        for (const auto& grant : ctx.config().m_NewAccountGrants)
            grantItem(ctx, grant.m_Code, grant.m_Qty, "new-account", false);
        addNewAccountMails(ctx);
        ctx.m_Audit.push_back({"account", "created"});
    }
    auto name = request.find("NAME");
    // A name is taken only while the stored one is empty. An invalid name is skipped without
    // failing the sign-in.
    if (name != request.end() && name->is_string() && ctx.m_Record.value("NAME", std::string()).empty() &&
        isValidName(name->get<std::string>(), ctx.config().m_NameMaxLength))
        ctx.m_Record["NAME"] = name->get<std::string>();
    normaliseAd(ctx);
    Value& mission = ctx.m_Record["MISSION"];
    // A mission is picked when none is set or when the saved index is no longer in the tables. In
    // the latter case only INDEX is replaced and the other mission fields stay.
    if (!mission.is_object() || mission.value("INDEX", 0) == 0 ||
        !ctx.tables().mission(mission.value("INDEX", 0))) {
        if (!mission.is_object())
            mission = {{"INDEX", 0}, {"EDDT", 0}, {"AD_EDDT", 0}, {"COUNT", 0}};
        mission["INDEX"] = pickMission(ctx.tables(), 0, *ctx.m_Rng);
    }
    ctx.m_Record["ACTIVE_DT"] = ctx.m_Now;
    ctx.m_Full = true;
    ctx.m_Changed = true;
    return std::nullopt;
}

// Works as a toggle: wearing 7 and sending 7 stores 0, as does sending 0. This branch comes before
// the ownership check, so a costume can be taken off even if it is no longer held.
Outcome equipCostume(CallContext& ctx, const Value& request) {
    auto index = intField(request, "INDEX");
    if (!index)
        return fail(error::kMALFORMED);
    int worn = ctx.m_Record.value("CLOTHES_INDEX", 0);
    if (*index == 0 || *index == worn) {
        setRoot(ctx, "CLOTHES_INDEX", 0);
        return std::nullopt;
    }
    if (ctx.tables().itemType(*index) != ItemType::Clothes || !ctx.tables().isCostume(*index) ||
        itemQty(ctx, *index) < 1)
        return fail(error::kINVALID_STATE, *index);
    setRoot(ctx, "CLOTHES_INDEX", *index);
    return std::nullopt;
}

// The first call stores the current time under `key`. Later calls keep that stamp and send it
// back, so repeating the request is harmless.
Outcome onceStamp(CallContext& ctx, const char* key) {
    if (ctx.m_Record.value(key, int64_t{0}) == 0)
        setRoot(ctx, key, ctx.m_Now);
    else
        ctx.m_Answer[key] = ctx.m_Record[key];
    return std::nullopt;
}

Outcome attendance(CallContext& ctx, const Value& request) {
    auto row = intField(request, "INDEX");
    auto ad = adField(request, "AD");
    if (!row || !ad)
        return fail(error::kMALFORMED);
    Value& current = ctx.m_Record["ATTENDANCE"];
    if (!current.is_object())
        current = {{"INDEX", 0}, {"COUNT", 0}, {"DT", 0}};
    // DT is 0 until the first claim, which lets that claim skip the same-day test below.
    int64_t last = current.value("DT", int64_t{0});
    normaliseAd(ctx);
    // Both times go through localDay with the same context, so the day turns by that function's
    // calendar and not after 24 hours: two claims may lie less than a day apart.
    if (last != 0 && localDay(ctx, last) == localDay(ctx, ctx.m_Now)) {
        ctx.m_Answer["ATTENDANCE"] = current;  // not due: the popup closes, nothing granted
        return std::nullopt;
    }
    const AttendanceRow* data = ctx.tables().attendance(*row);
    bool first = current.value("INDEX", 0) == 0;
    // While the saved INDEX is 0 only row 1 is accepted; afterwards row 1 is refused. The row must
    // also exist in the table.
    if (!data || (first ? *row != 1 : *row == 1))
        return fail(error::kINVALID_STATE, *row);
    int multiplier = *ad ? 2 : 1;
    // The quantity is widened to 64 bits before doubling, so the product cannot overflow int. A
    // reward of 3 gives 6 with an ad.
    for (const auto& reward : data->m_Reward)
        grantItem(ctx, reward.m_Code, int64_t{reward.m_Qty} * multiplier,
                  *ad ? "attendance-ad" : "attendance", true);
    // COUNT is read from the old entry while the new one is being built, before setRoot replaces
    // it.
    setRoot(ctx, "ATTENDANCE",
            {{"INDEX", *row}, {"COUNT", current.value("COUNT", 0) + 1}, {"DT", ctx.m_Now}});
    return std::nullopt;
}

}  // namespace

Outcome runUser(CallContext& ctx, int api, const Value& request) {
    switch (api) {
        case 1:
            return signInFetch(ctx, request);
        case 4:
            return equipCostume(ctx, request);
        case 6:
            return onceStamp(ctx, "REVIEW");
        case 8:
            return onceStamp(ctx, "TUTORIAL");
        case 12:
            return attendance(ctx, request);
        default:
            return fail(error::kUNKNOWN_API, api);  // puzzle, share, piece exchange: switched off
    }
}

}  // namespace backend
