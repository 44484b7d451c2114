// "mission": start, change, shorten, finish.
#include <algorithm>

#include "backend/functions/functions.h"
#include "backend/rules/random_pick.h"
#include "backend/rules/record_ops.h"
#include "backend/rules/request_fields.h"
#include "engine/core/log.h"

namespace backend {
namespace {

// Runs the one mission slot stored under "MISSION" in the record. INDEX is the mission drawn, EDDT
// its end or 0 while idle, AD_EDDT the end of the advertisement wait and COUNT the number
// finished. An idle mission can be changed or started, a running one shortened, and one that has
// reached its end is finished, which pays a drawn reward, draws the next mission and returns the
// slot to idle. Successful calls answer with the whole slot.
constexpr int kVALUE_NEED_TIME = 30005;
constexpr int kVALUE_CHANGE_PRICE = 30006;
constexpr int kVALUE_CHANGE_AD_COOLDOWN = 30007;
constexpr int kVALUE_REDUCTION_FOR_AD = 30008;
constexpr int kVALUE_REDUCTION_AD_COOLDOWN = 30009;
constexpr int kVALUE_REDUCTION_PRICE = 30010;
constexpr int kVALUE_REDUCTION_FOR_CASH = 30011;

// Creates the idle slot on first use, so the handlers can rely on an object with a drawn mission
// in it.
Value& mission(CallContext& ctx) {
    Value& m = ctx.m_Record["MISSION"];
    if (!m.is_object())
        m = {{"INDEX", pickMission(ctx.tables(), 0, *ctx.m_Rng)}, {"EDDT", 0}, {"AD_EDDT", 0}, {"COUNT", 0}};
    return m;
}

// The table holds seconds and the clock runs in milliseconds; widening comes first so the product
// cannot overflow an int.
int64_t sec(const CallContext& ctx, int key) {
    return int64_t{ctx.tables().value(key)} * 1000;
}

void answer(CallContext& ctx) {
    ctx.m_Answer["MISSION"] = mission(ctx);
}

// Both kinds of advertisement write this same date, so watching one also delays the other.
void afterAd(CallContext& ctx) {
    mission(ctx)["AD_EDDT"] = ctx.m_Now + std::max<int64_t>(sec(ctx, kVALUE_REDUCTION_AD_COOLDOWN), 0);
}

Outcome startMission(CallContext& ctx) {
    Value& m = mission(ctx);
    if (sec(ctx, kVALUE_NEED_TIME) <= 0) {
        // A mission that ends as it starts would hand out its reward on every call.
        engine::logError("the mission duration (value " + std::to_string(kVALUE_NEED_TIME) +
                         ") is not positive: no mission starts");
        return fail(error::kINVALID_STATE);
    }
    if (m.value("EDDT", int64_t{0}) == 0) {  // a second start must not restart the timer
        m["EDDT"] = ctx.m_Now + sec(ctx, kVALUE_NEED_TIME);
        ctx.m_Changed = true;
    }
    answer(ctx);
    return std::nullopt;
}

Outcome change(CallContext& ctx, const Value& request) {
    auto ad = adField(request, "AD");
    if (!ad)
        return fail(error::kMALFORMED);
    Value& m = mission(ctx);
    // A running mission cannot be swapped; that would exchange it under a timer already started.
    if (m.value("EDDT", int64_t{0}) != 0)
        return fail(error::kINVALID_STATE);
    if (*ad) {
        // The change wait comes on top of the wait already in AD_EDDT. With 60 s stored by the
        // last advertisement and 120 s here, the next change is due 180 s after it, less the
        // configured tolerance.
        int64_t ready = m.value("AD_EDDT", int64_t{0}) + sec(ctx, kVALUE_CHANGE_AD_COOLDOWN);
        if (ctx.m_Now < ready - ctx.config().m_EpsilonMs)
            return fail(error::kHACKING_AD);
        afterAd(ctx);
    } else if (!chargeItem(ctx, kITEM_GEM, ctx.tables().value(kVALUE_CHANGE_PRICE), "mission-change")) {
        return fail(error::kNOT_ENOUGH, kITEM_GEM);
    }
    m["INDEX"] = pickMission(ctx.tables(), m.value("INDEX", 0), *ctx.m_Rng);
    ctx.m_Changed = true;
    answer(ctx);
    return std::nullopt;
}

Outcome reduce(CallContext& ctx, const Value& request) {
    auto ad = adField(request, "AD");
    if (!ad)
        return fail(error::kMALFORMED);
    Value& m = mission(ctx);
    int64_t end = m.value("EDDT", int64_t{0});
    if (end == 0)
        return fail(error::kINVALID_STATE);
    // Checked before the payment, so a finished mission costs neither gems nor an advertisement.
    if (ctx.m_Now >= end) {  // already finished
        answer(ctx);
        return std::nullopt;
    }
    int64_t by;
    if (*ad) {
        if (ctx.m_Now < m.value("AD_EDDT", int64_t{0}) - ctx.config().m_EpsilonMs)
            return fail(error::kHACKING_AD);
        afterAd(ctx);
        by = sec(ctx, kVALUE_REDUCTION_FOR_AD);
    } else {
        if (!chargeItem(ctx, kITEM_GEM, ctx.tables().value(kVALUE_REDUCTION_PRICE), "mission-reduction"))
            return fail(error::kNOT_ENOUGH, kITEM_GEM);
        by = sec(ctx, kVALUE_REDUCTION_FOR_CASH);
    }
    // Shortening stops one second before now. With 10 minutes left, a cut of 4 leaves 6, while a
    // cut of 30 gives now - 1000, which already counts as finished.
    m["EDDT"] = std::max(end - by, ctx.m_Now - 1000);
    ctx.m_Changed = true;
    answer(ctx);
    return std::nullopt;
}

Outcome finish(CallContext& ctx) {
    Value& m = mission(ctx);
    int64_t end = m.value("EDDT", int64_t{0});
    // EDDT 0 means nothing is running. The tolerance accepts a client whose clock is slightly
    // ahead.
    if (end == 0 || ctx.m_Now < end - ctx.config().m_EpsilonMs)
        return fail(error::kINVALID_STATE);
    int current = m.value("INDEX", 0);
    if (const MissionRow* row = ctx.tables().mission(current)) {
        int drawn = weightedPick(row->m_Reward, *ctx.m_Rng);
        // Without a mission row or a drawn entry no reward is paid, yet the slot still moves on
        // below.
        if (drawn >= 0) {
            const auto& r = row->m_Reward[drawn];
            ctx.m_Audit.push_back(
                {"draw", "mission=" + std::to_string(current) + " entry=" + std::to_string(drawn)});
            grantItem(ctx, r.m_Code, r.m_Qty, "mission " + std::to_string(current), true);
        }
    }
    m["INDEX"] = pickMission(ctx.tables(), current, *ctx.m_Rng);
    // Back to idle, so a repeated finish is refused and cannot pay twice.
    m["EDDT"] = 0;
    m["COUNT"] = m.value("COUNT", int64_t{0}) + 1;
    ctx.m_Changed = true;
    answer(ctx);
    return std::nullopt;
}

}  // namespace

Outcome runMission(CallContext& ctx, int api, const Value& request) {
    switch (api) {
        case 1:
            return startMission(ctx);
        case 2:
            return change(ctx, request);
        case 3:
            return reduce(ctx, request);
        case 4:
            return finish(ctx);
        default:
            return fail(error::kUNKNOWN_API, api);  // free change: switched off
    }
}

}  // namespace backend
