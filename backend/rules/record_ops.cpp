/*
 * Reads and changes the player's record held in a CallContext. The item, favor and story setters
 * write the same absolute value to the record and the answer and set m_Changed; item and favor
 * changes also leave an audit line. Item changes go through writeItem, and nested objects are
 * created on first write through keyed. Day, mail id and play state live in the server-only state,
 * which the client does not receive from here.
 */
#include "backend/rules/record_ops.h"

#include <algorithm>

#include "backend/rules/random_pick.h"

namespace backend {
namespace {

// Returns a reference to the member as an object, replacing a missing or differently typed value
// with an empty one, so callers can index into it at once.
Value& keyed(Value& parent, const char* key) {
    Value& v = parent[key];
    if (!v.is_object())
        v = Value::object();
    return v;
}

void audit(CallContext& ctx, std::string_view op, int code, int64_t qty, int64_t total,
           std::string_view reason) {
    ctx.m_Audit.push_back({std::string(op), "item=" + std::to_string(code) + " qty=" + std::to_string(qty) +
                                                " total=" + std::to_string(total) +
                                                " reason=" + std::string(reason)});
}

void writeItem(CallContext& ctx, const char* part, int code, int64_t total) {
    std::string key = std::to_string(code);
    Value entry = {{"ITEM_CODE", code}, {"QTY", total}, {"DT", ctx.m_Now}};
    keyed(ctx.m_Record, part)[key] = entry;
    keyed(ctx.m_Answer, part)[key] = entry;
    ctx.m_Changed = true;
}

// Looks up with find instead of indexing, so asking for an unknown item gives 0 and adds nothing
// to the record.
int64_t partQty(const Value& record, const char* part, int code) {
    auto p = record.find(part);
    if (p == record.end() || !p->is_object())
        return 0;
    auto it = p->find(std::to_string(code));
    if (it == p->end() || !it->is_object())
        return 0;
    return it->value("QTY", int64_t{0});
}

}  // namespace

int64_t itemQty(const CallContext& ctx, int code) {
    return partQty(ctx.m_Record, "ITEM", code);
}

void grantItem(CallContext& ctx, int code, int64_t qty, std::string_view reason, bool obtain) {
    if (qty <= 0 || code == 0)
        return;
    int64_t before = itemQty(ctx, code);
    // At 1999999990 held, a grant of 50 stops at 2000000000 and the audit line says qty=10, the
    // amount really added. Item 202 becomes 1 whatever the quantity.
    int64_t total = code == kITEM_AD_REMOVE ? 1 : std::min(kMAX_QTY, before + qty);
    // A grant that changes nothing, such as a second item 202, leaves no answer entry, audit line
    // or m_Changed.
    if (total == before && ctx.m_Record["ITEM"].contains(std::to_string(code)))
        return;
    writeItem(ctx, "ITEM", code, total);
    audit(ctx, "grant", code, total - before, total, reason);
    if (obtain && total > before)
        keyed(ctx.m_Answer, "OBTAIN_ITEM")[std::to_string(code)] = {{"ITEM_CODE", code}, {"QTY", total}};
}

// The balance is checked before anything is written, so a refusal leaves no trace. Paying 20 out
// of 30 leaves ITEM at 10 and raises USED_ITEM by 20. A price of zero or less succeeds without a
// write or an audit line.
bool chargeItem(CallContext& ctx, int code, int64_t qty, std::string_view reason) {
    if (qty <= 0)
        return true;
    int64_t before = itemQty(ctx, code);
    if (before < qty)
        return false;
    writeItem(ctx, "ITEM", code, before - qty);
    writeItem(ctx, "USED_ITEM", code, std::min(kMAX_QTY, partQty(ctx.m_Record, "USED_ITEM", code) + qty));
    audit(ctx, "charge", code, qty, before - qty, reason);
    return true;
}

Value& story(CallContext& ctx) {
    return keyed(ctx.m_Record, "STORY");
}
// Creates STORY in the answer when absent, so even calling this without writing a field makes the
// answer carry an empty one.
Value& answerStory(CallContext& ctx) {
    return keyed(ctx.m_Answer, "STORY");
}

int64_t favor(const CallContext& ctx, int character) {
    const Value s = ctx.m_Record.value("STORY", Value::object());
    const Value f = s.value("FAVOR", Value::object());
    auto it = f.find(std::to_string(character));
    return it != f.end() && it->is_object() ? it->value("QTY", int64_t{0}) : 0;
}

void addFavor(CallContext& ctx, int character, int64_t qty, std::string_view reason) {
    if (qty == 0)
        return;
    // Favor may fall as well as rise but stays within 0 and kMAX_QTY: 5 with qty -8 gives 0.
    // Unlike a grant, the audit line then keeps the requested -8, not the applied -5.
    int64_t total = std::clamp<int64_t>(favor(ctx, character) + qty, 0, kMAX_QTY);
    Value entry = {{"INDEX", character}, {"QTY", total}};
    std::string key = std::to_string(character);
    keyed(story(ctx), "FAVOR")[key] = entry;
    Value& af = answerStory(ctx)["FAVOR"];
    if (!af.is_object())
        af = Value::object();
    af[key] = entry;
    ctx.m_Changed = true;
    ctx.m_Audit.push_back({"favor", "character=" + std::to_string(character) + " qty=" + std::to_string(qty) +
                                        " total=" + std::to_string(total) +
                                        " reason=" + std::string(reason)});
}

void setStoryNumber(CallContext& ctx, const char* key, int64_t value) {
    story(ctx)[key] = value;
    answerStory(ctx)[key] = value;
    ctx.m_Changed = true;
}

void setRoot(CallContext& ctx, const char* key, Value value) {
    // The record takes its copy first, since the next line moves the value away.
    ctx.m_Record[key] = value;
    ctx.m_Answer[key] = std::move(value);
    ctx.m_Changed = true;
}

static bool cleared(const CallContext& ctx, int direction, bool anyRound) {
    const Value s = ctx.m_Record.value("STORY", Value::object());
    const Value clear = s.value("CLEAR", Value::object());
    auto it = clear.find(std::to_string(direction));
    if (it == clear.end() || !it->is_object())
        return false;
    // A clear counts for now only if its ROUND equals the story's current one. With the story at
    // round 2, an entry of round 1 satisfies clearedAny but not clearedNow. The differing defaults
    // keep an entry without ROUND from matching a story without one.
    return anyRound || it->value("ROUND", int64_t{-1}) == s.value("ROUND", int64_t{0});
}
bool clearedNow(const CallContext& ctx, int direction) {
    return cleared(ctx, direction, false);
}
bool clearedAny(const CallContext& ctx, int direction) {
    return cleared(ctx, direction, true);
}

int64_t localDay(const CallContext& ctx, int64_t t) {
    int64_t offset = ctx.m_Server.value("TZ_OFFSET", int64_t{0});
    int64_t shifted = t + offset;
    // Rounds down for negative times too, where plain division would round towards zero: a shifted
    // time of -1 gives day -1, not day 0.
    return shifted >= 0 ? shifted / 86'400'000 : (shifted - 86'399'999) / 86'400'000;
}

int64_t nextMailId(CallContext& ctx) {
    int64_t last = ctx.m_Server.value("LAST_MAIL_ID", int64_t{0});
    // Ids follow the clock in thousandths of a millisecond, but last + 1 takes over when several
    // are drawn at the same m_Now or the clock steps back. At 1700000000000 the first is
    // 1700000000000000 and the next ends in 001. m_Changed is left to the caller.
    int64_t id = std::max(last + 1, ctx.m_Now * 1000);
    ctx.m_Server["LAST_MAIL_ID"] = id;
    return id;
}

// Only builds and returns the value; the caller places it in the context. m_Tables and m_Rng must
// be set beforehand, because the first mission is drawn here.
Value newRecord(CallContext& ctx) {
    int64_t now = ctx.m_Now;
    int mission = pickMission(ctx.tables(), 0, *ctx.m_Rng);
    return Value{{"ACTIVE_DT", now},
                 {"CRDT", now},
                 {"DT", now},
                 {"REVIEW", 0},
                 {"NAME", ""},
                 {"PREV_NAME", ""},
                 {"AD", {{"SHOP_AD_EDDT", 0}, {"SHOP_AD_COUNT", 0}}},
                 {"ATTENDANCE", {{"INDEX", 0}, {"COUNT", 0}, {"DT", 0}}},
                 {"CLOTHES_INDEX", 0},
                 {"PUZZLE_REWARD_DT", 0},
                 {"ITEM", Value::object()},
                 {"USED_ITEM", Value::object()},
                 {"SELECT", Value::array()},
                 {"SHARE", {{"CLOTHES", Value::object()}, {"ILLUST", Value::object()}}},
                 {"MAIL", Value::object()},
                 {"MISSION", {{"INDEX", mission}, {"EDDT", 0}, {"AD_EDDT", 0}, {"COUNT", 0}}},
                 {"STORY",
                  {{"CLEAR", Value::object()},
                   {"CRITICAL", Value::object()},
                   {"PURCHASE_SELECT", Value::object()},
                   {"PURCHASE_STORY", Value::object()},
                   {"FAVOR", Value::object()},
                   {"GIFT", Value::object()},
                   {"SCENE_NUMBER", 0},
                   {"REWARD_SCENE_NUMBER", 0},
                   {"ROUND", 0}}},
                 {"TUTORIAL", 0},
                 {"IS_DO_NOT_SELL", false},
                 {"IS_BAN", false},
                 {"PURCHASE", Value::object()}};
}

bool normaliseAd(CallContext& ctx) {
    int64_t today = localDay(ctx, ctx.m_Now);
    // The INT64_MIN default makes a state without AD_DAY count as a new day. The test is for a
    // different day, not a later one, so a day that moves back resets the count too.
    if (ctx.m_Server.value("AD_DAY", int64_t{INT64_MIN}) == today)
        return false;
    ctx.m_Server["AD_DAY"] = today;
    Value& ad = ctx.m_Record["AD"];
    if (!ad.is_object())
        ad = {{"SHOP_AD_EDDT", 0}, {"SHOP_AD_COUNT", 0}};
    // Set even when the count is already 0, because the new AD_DAY has to be stored; the false
    // result then only says that the answer has no AD. SHOP_AD_EDDT is kept through the reset.
    ctx.m_Changed = true;
    if (ad.value("SHOP_AD_COUNT", 0) == 0)
        return false;
    ad["SHOP_AD_COUNT"] = 0;
    ctx.m_Answer["AD"] = ad;
    return true;
}

// Hands out a reference for direct edits and does not set m_Changed, so a caller that writes
// through it must do so. PLAY starts as null when absent.
Value& playState(CallContext& ctx) {
    return ctx.m_Server["PLAY"];
}

}  // namespace backend
