// "shop": purchases with the game's currencies, the rewarded advertisement, the offerwall.
#include "backend/functions/clothes_sale.h"
#include "backend/functions/functions.h"
#include "backend/rules/record_ops.h"
#include "backend/rules/request_fields.h"

namespace backend {
namespace {

// Sells shop rows for in-game items, pays out the rewarded advertisement and credits offerwall
// claims. A purchase passes all its limits before it is charged, is then written to the history
// under "PURCHASE", and delivers either directly or through a mail. The history is also what the
// limits are counted from, so it must be written for each sale. Offerwall totals and the paid
// episode jump are kept in ctx.m_Server instead of the player's record.
constexpr int kVALUE_DAILY_SHOP_AD_REWARD = 30000;
constexpr int kVALUE_DAILY_SHOP_AD_DELAY = 30001;
constexpr int kVALUE_DAILY_MAX_SHOP_AD = 30002;

Value mailTexts(const CallContext& ctx, const ShopRow& row) {
    Value list = Value::array();
    for (const auto& text : ctx.config().m_PurchaseMailTexts) {
        if (!text.is_object())
            continue;
        list.push_back({{"LANGUAGE", text.value("LANGUAGE", std::string())},
                        {"TITLE", text.value("TITLE", std::string())},
                        {"MESSAGE", text.value("MESSAGE", std::string())},
                        {"OPEN_URL", ""}});
    }
    return list;
}

Value rewardOf(const ShopRow& row) {
    Value list = Value::array();
    for (const auto& r : row.m_Reward)
        list.push_back({{"ITEM_CODE", r.m_Code}, {"QTY", r.m_Qty}, {"DT", 0}});
    return list;
}

// Writes the same mail to the record and the answer. With collected set, OBTAIN_DT is filled in,
// so the mailbox treats the rewards as already handed out; otherwise the player collects them
// there. EDDT 0 means the mail does not run out.
void addMail(CallContext& ctx, const ShopRow& row, bool collected) {
    int64_t id = nextMailId(ctx);
    Value mail = {{"TYPE", 1},
                  {"STDT", 0},
                  {"EDDT", 0},
                  {"MAIL_ID", id},
                  {"OPEN_DT", 0},
                  {"OBTAIN_DT", collected ? ctx.m_Now : 0},
                  {"LOCALIZATION", mailTexts(ctx, row)},
                  {"REWARD", rewardOf(row)}};
    Value& box = ctx.m_Record["MAIL"];
    if (!box.is_object())
        box = Value::object();
    box[std::to_string(id)] = mail;
    ctx.m_Answer["MAIL"][std::to_string(id)] = mail;
    ctx.m_Changed = true;
}

// The history is an object keyed by purchase time in milliseconds, so its members are the
// purchases. A missing history counts as 0, and todayOnly compares local days, not the last 24
// hours.
int purchasesOf(const CallContext& ctx, int row, bool todayOnly) {
    const Value history =
        ctx.m_Record.value("PURCHASE", Value::object()).value(std::to_string(row), Value::object());
    int count = 0;
    int64_t today = localDay(ctx, ctx.m_Now);
    for (const auto& [time, id] : history.items()) {
        if (!todayOnly) {
            ++count;
            continue;
        }
        // std::stoll throws on a key that is not a number; such an entry is left out of the daily
        // count.
        try {
            if (localDay(ctx, std::stoll(time)) == today)
                ++count;
        } catch (...) {
        }
    }
    return count;
}

Outcome purchase(CallContext& ctx, const Value& request) {
    auto index = intField(request, "INDEX");
    if (!index)
        return fail(error::kMALFORMED);
    const ShopRow* row = ctx.tables().shop(*index);
    const bool episodeChange = row && row->m_Index == ctx.config().m_EpisodeChangeShopIndex;
    const bool direct = row && (row->m_Type == ShopType::Clothes || row->m_Type == ShopType::Object);
    // Clothes, Object and the configured episode-change row can be bought even when not active. A
    // payment code of 0 is refused for them too.
    if (!row || !(row->m_IsActive || direct || episodeChange) || row->m_Payment.m_Code == 0)
        return fail(error::kNOT_FOUND, *index);
    // The row named by m_IfIndex must have been bought at least once, on any day.
    if (row->m_IfIndex != 0 && purchasesOf(ctx, row->m_IfIndex, false) == 0)
        return fail(error::kLIMIT, *index);
    // Zero means no limit. With a limit of 3, the third purchase passes because 2 are on record,
    // and the fourth is refused.
    if (row->m_MaxPurchase != 0 && purchasesOf(ctx, row->m_Index, false) >= row->m_MaxPurchase)
        return fail(error::kLIMIT, *index);
    if (row->m_DailyMaxPurchase != 0 && purchasesOf(ctx, row->m_Index, true) >= row->m_DailyMaxPurchase)
        return fail(error::kLIMIT, *index);
    if (row->m_Type == ShopType::Clothes) {
        // One piece already owned refuses the whole row, before any charge.
        for (const auto& r : row->m_Reward)
            if (ctx.tables().itemType(r.m_Code) == ItemType::Clothes && itemQty(ctx, r.m_Code) > 0)
                return fail(error::kINVALID_STATE, *index);
    }
    // A paid episode change whose jump never arrived is not charged again.
    if (episodeChange && ctx.m_Server.value("JUMP_CREDIT", int64_t{0}) > 0)
        return std::nullopt;
    const std::string reason = "shop " + std::to_string(row->m_Index);
    // The last step that can refuse. Everything after it records and delivers, so a refused
    // purchase costs nothing.
    if (!chargeItem(ctx, row->m_Payment.m_Code, row->m_Payment.m_Qty, reason))
        return fail(error::kNOT_ENOUGH, *index);

    int64_t at = ctx.m_Now;
    Value& history = ctx.m_Record["PURCHASE"][std::to_string(row->m_Index)];
    if (!history.is_object())
        history = Value::object();
    // The time is the key, so a second purchase in the same millisecond would overwrite the first.
    // If 1000 and 1001 are taken, 1002 is used.
    while (history.contains(std::to_string(at)))
        ++at;
    std::string id = "P" + std::to_string(nextMailId(ctx));
    history[std::to_string(at)] = id;
    ctx.m_Answer["PURCHASE"][std::to_string(row->m_Index)][std::to_string(at)] = id;

    if (episodeChange) {
        // The credit stays until the story's skip call spends it on a jump to an earlier scene.
        ctx.m_Server["JUMP_CREDIT"] = ctx.m_Server.value("JUMP_CREDIT", int64_t{0}) + 1;
        for (const auto& r : row->m_Reward)
            grantItem(ctx, r.m_Code, r.m_Qty, reason, false);
    } else if (direct) {
        for (const auto& r : row->m_Reward)
            grantItem(ctx, r.m_Code, r.m_Qty, reason, false);
        addMail(ctx, *row, true);  // the receipt the shop opens; nothing left to collect
    } else {
        addMail(ctx, *row, false);  // the goods, collected from the mailbox
    }
    return std::nullopt;
}

Outcome rewardedAd(CallContext& ctx) {
    normaliseAd(ctx);
    Value& ad = ctx.m_Record["AD"];
    int count = ad.value("SHOP_AD_COUNT", 0);
    int64_t waitEnd = ad.value("SHOP_AD_EDDT", int64_t{0});
    // Refuses when the daily count is used up or the wait is still running, apart from the
    // configured tolerance.
    if (count >= ctx.tables().value(kVALUE_DAILY_MAX_SHOP_AD) ||
        ctx.m_Now < waitEnd - ctx.config().m_EpsilonMs)
        return fail(error::kHACKING_AD);
    grantItem(ctx, ctx.config().m_ShopAdItem, ctx.tables().value(kVALUE_DAILY_SHOP_AD_REWARD), "shop-ad",
              false);
    // The table gives seconds: 300 sets the next date to now + 300000. Zero or less stores 0, so
    // there is no wait.
    int64_t delay = ctx.tables().value(kVALUE_DAILY_SHOP_AD_DELAY);
    setRoot(ctx, "AD",
            {{"SHOP_AD_EDDT", delay > 0 ? ctx.m_Now + delay * 1000 : 0}, {"SHOP_AD_COUNT", count + 1}});
    return std::nullopt;
}

// The amount is what the client says it spent at the offerwall; only the configured caps make it safe.
Outcome offerwall(CallContext& ctx, const Value& request) {
    auto name = request.find("NAME");
    auto reward = intField(request, "REWARD");
    if (name == request.end() || !name->is_string() ||
        name->get<std::string>() != ctx.config().m_OfferwallName || !reward)
        return fail(error::kMALFORMED);
    const auto& cfg = ctx.config();
    int64_t today = localDay(ctx, ctx.m_Now);
    Value& wall = ctx.m_Server["OFFERWALL"];
    // A new local day, or no tally yet, starts from zero. The INT64_MIN default makes a tally
    // without DAY count as an old one.
    if (!wall.is_object() || wall.value("DAY", int64_t{INT64_MIN}) != today)
        wall = {{"DAY", today}, {"SUM", 0}, {"CLAIMS", 0}};
    int64_t sum = wall["SUM"].get<int64_t>(), claims = wall["CLAIMS"].get<int64_t>();
    // Amount per claim, sum per day and claims per day must all hold. With a daily cap of 250 and
    // 200 already credited, 50 passes and 60 is refused. The tally is raised after this check, so
    // a refused claim does not count.
    if (*reward < 1 || *reward > cfg.m_OfferwallPerClaim || sum + *reward > cfg.m_OfferwallPerDay ||
        claims + 1 > cfg.m_OfferwallClaimsPerDay)
        return fail(error::kHACKING_AD, *reward);
    wall["SUM"] = sum + *reward;
    wall["CLAIMS"] = claims + 1;
    grantItem(ctx, cfg.m_OfferwallItem, *reward, "offerwall", false);
    return std::nullopt;
}

}  // namespace

Outcome runShop(CallContext& ctx, int api, const Value& request) {
    switch (api) {
        case 1:
            return purchase(ctx, request);
        case 2:
            return sellClothes(ctx, request);
        case 3:
            return rewardedAd(ctx);
        case 4:
            return offerwall(ctx, request);
        default:
            return fail(error::kUNKNOWN_API, api);
    }
}

}  // namespace backend
