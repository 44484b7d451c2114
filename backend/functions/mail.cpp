// "mail": open, collect (with pick boxes and random boxes), delete.
#include <map>
#include <string>

#include "engine/core/log.h"

#include "backend/functions/functions.h"
#include "backend/rules/random_pick.h"
#include "backend/rules/record_ops.h"
#include "backend/rules/request_fields.h"

namespace backend {
namespace {

// Keeps the player's mailbox, the object under "MAIL" in the record, keyed by mail id as decimal
// text. Open, collect and delete each read an optional MAIL_ID: with one they act on that mail,
// without one they sweep the box for the mails that qualify. What changed is written back per id
// into the answer, where null tells the client that the mail is gone. The dates on a mail drive
// everything: OPEN_DT and OBTAIN_DT are 0 until set, and a set OBTAIN_DT bars a second collection.
// Collecting checks the player's choices for a mail in full before it grants anything from it.
Value& mailbox(CallContext& ctx) {
    Value& box = ctx.m_Record["MAIL"];
    if (!box.is_object())
        box = Value::object();
    return box;
}

// Both ends count as inside. With STDT 0 and EDDT 5000 a mail is live at 5000 and no longer at
// 5001. An EDDT of 0, or none, means no end.
bool isLive(const Value& mail, int64_t now) {
    int64_t start = mail.value("STDT", int64_t{0}), end = mail.value("EDDT", int64_t{0});
    return start <= now && (end == 0 || now <= end);
}

// Past its end by the server's clock: the only mails the clean-up removes (one that has not started is kept).
bool isExpired(const Value& mail, int64_t now) {
    int64_t end = mail.value("EDDT", int64_t{0});
    return end != 0 && now > end;
}

// A mail without REWARD counts as having nothing to collect, so collecting passes it by and
// deleting does not wait for it.
bool hasRewards(const Value& mail) {
    return mail.value("REWARD", Value::array()).size() > 0;
}

void answerMail(CallContext& ctx, const std::string& id, Value part) {
    ctx.m_Answer["MAIL"][id] = std::move(part);
}

// An optional MAIL_ID: nothing = every mail; a present but malformed one is an error.
bool readTarget(const Value& request, std::optional<int64_t>& target) {
    // An absent field returns true with the target left empty, so callers must test the return
    // value first and only then read an empty target as "every mail".
    if (!hasMember(request, "MAIL_ID"))
        return true;
    target = mailIdField(request, "MAIL_ID");
    return target.has_value();
}

Outcome open(CallContext& ctx, const Value& request) {
    std::optional<int64_t> target;
    if (!readTarget(request, target))
        return fail(error::kMALFORMED);
    Value& box = mailbox(ctx);
    for (auto& [id, mail] : box.items()) {
        if (target && id != std::to_string(*target))
            continue;
        // The live test applies to the sweep only; a mail asked for by id is opened even outside
        // its dates.
        if (!target && !isLive(mail, ctx.m_Now))
            continue;
        // The first opening date is kept. A repeated open changes nothing and answers with the
        // stored date.
        if (mail.value("OPEN_DT", int64_t{0}) == 0) {
            mail["OPEN_DT"] = ctx.m_Now;
            ctx.m_Changed = true;
        }
        answerMail(ctx, id, {{"OPEN_DT", mail["OPEN_DT"]}});
    }
    // An unknown id is not an error: the null makes the client drop a mail the server no longer
    // has.
    if (target && !box.contains(std::to_string(*target)))
        answerMail(ctx, std::to_string(*target), nullptr);
    return std::nullopt;
}

// One granted candidate. m_Qty is already multiplied by the number of boxes, and m_Type 2 means an
// item while other types are favour for a character.
struct Pick {
    int m_Type = 0;
    int m_Code = 0;
    int64_t m_Qty = 0;
};

// Finds, for every pick box of a mail, SELECT_QTY distinct candidates whose per-item sums equal what the
// player sent. Small exact search; nothing when no choice of candidates gives those sums.
class PickSearch {
public:
    // The row pointers must stay valid for the whole search. The int beside each row is how many
    // of that box the mail holds, and one choice applies to all of them.
    PickSearch(std::vector<std::pair<const BoxRow*, int>> boxes, std::map<int, int64_t> wanted)
        : m_Boxes(std::move(boxes)), m_Wanted(std::move(wanted)) {}

    // Meant for one run per object, because the search uses up m_Wanted and counts m_Steps without
    // resetting them.
    std::optional<std::vector<Pick>> run() {
        if (box(0, 0, 0))
            return m_Chosen;
        return std::nullopt;
    }

private:
    // Depth-first search: b is the box being filled, from the first candidate still allowed, taken
    // how many it already has. Take a box with A x1, B x2, C x1, two to select, held 3 times, and
    // a request of A 3, C 3. A uses up its 3, B is not wanted, C uses up its 3, the box is full,
    // and all sums are 0, so the search succeeds.
    bool box(size_t b, size_t from, int taken) {
        // Bounds the backtracking. Past the limit each further call fails at once, so the search
        // unwinds and reports no match.
        if (++m_Steps > 200000)
            return false;
        // All boxes are filled, so anything left over was asked for but is not covered by them.
        if (b == m_Boxes.size()) {
            for (const auto& [code, qty] : m_Wanted)
                if (qty != 0)
                    return false;
            return true;
        }
        const auto& [row, multiplier] = m_Boxes[b];
        if (taken == row->m_SelectQty)
            return box(b + 1, 0, 0);
        for (size_t i = from; i < row->m_Picks.size(); ++i) {
            const auto& c = row->m_Picks[i];
            // Widened before the multiplication so that a large box count cannot overflow an int.
            int64_t qty = int64_t{c.m_Qty} * multiplier;
            auto it = m_Wanted.find(c.m_Code);
            if (it == m_Wanted.end() || it->second < qty)
                continue;
            it->second -= qty;
            m_Chosen.push_back({c.m_Type, c.m_Code, qty});
            // Going on from i + 1 keeps the candidates of a box distinct and tries each set in one
            // order only.
            if (box(b, i + 1, taken + 1))
                return true;
            // Undoes the attempt exactly, so the next candidate starts from the same remaining
            // sums.
            m_Chosen.pop_back();
            it->second += qty;
        }
        return false;
    }

    std::vector<std::pair<const BoxRow*, int>> m_Boxes;
    std::map<int, int64_t> m_Wanted;
    std::vector<Pick> m_Chosen;
    long m_Steps = 0;
};

// Works in two halves: first the picks are parsed and matched, with a refusal leaving the mail
// untouched, then rewards are granted and the mail is marked. The caller has already checked that
// the mail is live, uncollected and has rewards.
Outcome collect(CallContext& ctx, const std::string& id, Value& mail, const Value& picks) {
    std::vector<std::pair<const BoxRow*, int>> boxes;
    for (const auto& r : mail["REWARD"]) {
        int code = r.value("ITEM_CODE", 0), qty = r.value("QTY", 0);
        // A Select item without a box row is not listed here, and the same test in the granting
        // loop then hands it out as a plain item.
        if (ctx.tables().itemType(code) == ItemType::Select && ctx.tables().selectBox(code) && qty > 0)
            boxes.emplace_back(ctx.tables().selectBox(code), qty);
    }
    std::map<int, int64_t> wanted;
    // Null means that no picks were sent. A mail whose boxes need a selection is then refused by
    // the search.
    if (!picks.is_null()) {
        if (!picks.is_object() || picks.size() > 32)
            return fail(error::kHACKING_SELECT);
        for (const auto& [pos, pick] : picks.items()) {
            if (!pick.is_object())
                return fail(error::kHACKING_SELECT);
            const std::optional<int> code = intField(pick, "ITEM_CODE");
            const std::optional<int> qty = intField(pick, "QTY");
            if (!code || !qty || *qty <= 0)
                return fail(error::kHACKING_SELECT);
            // The position key is not used; quantities are summed per item. Two picks of item 101
            // with 2 and 1 become a single demand for 3.
            wanted[*code] += *qty;
        }
    }
    if (boxes.size() > 8)
        return fail(error::kHACKING_SELECT);
    std::vector<Pick> chosen;
    // Also runs with picks but no boxes. The search then ends at once with unmet sums, so picks
    // for a mail without pick boxes are refused.
    if (!boxes.empty() || !wanted.empty()) {
        auto found = PickSearch(boxes, wanted).run();
        if (!found)
            return fail(error::kHACKING_SELECT);
        chosen = std::move(*found);
    }
    const std::string reason = "mail " + id;
    for (const auto& r : mail["REWARD"]) {
        int code = r.value("ITEM_CODE", 0);
        int64_t qty = r.value("QTY", int64_t{0});
        if (qty <= 0)
            continue;
        // An unknown item is skipped while the other rewards are still granted, and the mail
        // counts as collected afterwards.
        if (!ctx.tables().item(code)) {
            engine::logWarning("mail " + id + " names an unknown item " + std::to_string(code) +
                               ": not granted");
            continue;
        }
        ItemType type = ctx.tables().itemType(code);
        if (type == ItemType::Select && ctx.tables().selectBox(code))
            continue;  // granted through the picks
        if (type == ItemType::Random && ctx.tables().randomBox(code)) {
            const auto& draws = ctx.tables().randomBox(code)->m_Draws;
            // One draw serves the whole reward line. Three boxes whose drawn entry gives 5 grant
            // 15 of that one item. A negative result grants nothing for this line.
            int drawn = weightedPick(draws, *ctx.m_Rng);
            if (drawn < 0)
                continue;
            ctx.m_Audit.push_back(
                {"draw", "box=" + std::to_string(code) + " entry=" + std::to_string(drawn)});
            grantItem(ctx, draws[drawn].m_Code, int64_t{draws[drawn].m_Qty} * qty, reason, true);
            continue;
        }
        grantItem(ctx, code, qty, reason, true);
    }
    for (const auto& p : chosen) {
        if (p.m_Type == 2)
            grantItem(ctx, p.m_Code, p.m_Qty, reason, true);
        else if (ctx.tables().character(p.m_Code))
            addFavor(ctx, p.m_Code, p.m_Qty, reason);
    }
    // This date is what makes obtain pass the mail by on the next call.
    mail["OBTAIN_DT"] = ctx.m_Now;
    // Collecting also counts as opening; the delete sweep requires OPEN_DT and would otherwise
    // leave this mail behind.
    if (mail.value("OPEN_DT", int64_t{0}) == 0)
        mail["OPEN_DT"] = ctx.m_Now;
    answerMail(ctx, id, {{"OBTAIN_DT", ctx.m_Now}, {"OPEN_DT", mail["OPEN_DT"]}});
    ctx.m_Changed = true;
    return std::nullopt;
}

Outcome obtain(CallContext& ctx, const Value& request) {
    std::optional<int64_t> target;
    if (!readTarget(request, target))
        return fail(error::kMALFORMED);
    Value selected = request.value("SELECTED_ITEM", Value::object());
    if (!selected.is_object())
        return fail(error::kMALFORMED);
    Value& box = mailbox(ctx);
    if (target && !box.contains(std::to_string(*target))) {
        answerMail(ctx, std::to_string(*target), nullptr);
        return std::nullopt;
    }
    for (auto& [id, mail] : box.items()) {
        if (target && id != std::to_string(*target))
            continue;
        // A sweep passes over such mails silently, while a mail asked for by id is answered with
        // its stored date so the client can correct its view.
        if (mail.value("OBTAIN_DT", int64_t{0}) != 0 || !hasRewards(mail) || !isLive(mail, ctx.m_Now)) {
            if (target)
                answerMail(ctx, id, {{"OBTAIN_DT", mail.value("OBTAIN_DT", int64_t{0})}});
            continue;
        }
        Value picks = selected.contains(id) ? selected[id] : Value();
        // The first refusal ends the loop, so mails after it are not processed in this call.
        if (auto refused = collect(ctx, id, mail, picks))
            return refused;
    }
    return std::nullopt;
}

Outcome remove(CallContext& ctx, const Value& request) {
    std::optional<int64_t> target;
    if (!readTarget(request, target))
        return fail(error::kMALFORMED);
    Value& box = mailbox(ctx);
    if (target) {
        const std::string id = std::to_string(*target);
        if (box.contains(id)) {
            const Value& mail = box[id];
            // Rewards not yet collected block the deletion, even if the mail has run out.
            if (mail.value("OBTAIN_DT", int64_t{0}) == 0 && hasRewards(mail))
                return fail(error::kINVALID_STATE);
            box.erase(id);
            ctx.m_Changed = true;
        }
        // Answered for an unknown id as well, so repeating a delete gives the same reply.
        answerMail(ctx, id, nullptr);
        return std::nullopt;
    }
    // The ids are gathered first because erasing from the box would invalidate the running
    // iteration. Unlike a delete by id, the sweep also requires that the mail was opened.
    std::vector<std::string> gone;
    for (const auto& [id, mail] : box.items())
        if (mail.value("OPEN_DT", int64_t{0}) != 0 &&
            (mail.value("OBTAIN_DT", int64_t{0}) != 0 || !hasRewards(mail)))
            gone.push_back(id);
    for (const auto& id : gone) {
        box.erase(id);
        answerMail(ctx, id, nullptr);
        ctx.m_Changed = true;
    }
    return std::nullopt;
}

}  // namespace

// Turns each configured template into a mail with a fresh id, unopened and uncollected.
// EXPIRES_IN_MS counts from now: at time 1000000 a lifetime of 500000 gives EDDT 1500000, and zero
// or less gives a mail without end.
void addNewAccountMails(CallContext& ctx) {
    Value& box = mailbox(ctx);
    for (const auto& text : ctx.config().m_NewAccountMails) {
        const int64_t id = nextMailId(ctx);
        const int64_t lifetime = text.value("EXPIRES_IN_MS", int64_t{0});
        Value reward = Value::array();
        for (const auto& r : text.value("REWARD", Value::array()))
            reward.push_back({{"ITEM_CODE", r["ITEM_CODE"]}, {"QTY", r["QTY"]}, {"DT", 0}});
        box[std::to_string(id)] = {{"TYPE", text.value("TYPE", 1)},
                                   {"STDT", 0},
                                   {"EDDT", lifetime > 0 ? ctx.m_Now + lifetime : 0},
                                   {"MAIL_ID", id},
                                   {"OPEN_DT", 0},
                                   {"OBTAIN_DT", 0},
                                   {"LOCALIZATION", text["LOCALIZATION"]},
                                   {"REWARD", std::move(reward)}};
    }
}

Outcome runMail(CallContext& ctx, int api, const Value& request) {
    switch (api) {
        case 1:
            return open(ctx, request);
        case 2:
            return obtain(ctx, request);
        case 3:
            return remove(ctx, request);
        default:
            return fail(error::kUNKNOWN_API, api);
    }
}

// "onUpdateUserData" only ever removes mails, and only those whose end has passed by the server's clock.
Outcome runUpdateUserData(CallContext& ctx, int api, const Value& request) {
    if (api != 0)
        return fail(error::kUNKNOWN_API, api);
    // The members a request may carry; one name outside this list refuses the whole request.
    static const char* kENVELOPE[] = {"UUID", "LOCAL_DT", "API_TYPE", "SERVER_VERSION", "DT", "MAIL"};
    for (const auto& [key, value] : request.items()) {
        bool known = false;
        for (const char* k : kENVELOPE)
            known |= key == k;
        if (!known)
            return fail(error::kFORBIDDEN_UPDATE);
    }
    auto mails = request.find("MAIL");
    if (mails == request.end() || !mails->is_object() || mails->size() > 200)
        return fail(error::kFORBIDDEN_UPDATE);
    // All entries are checked before the first removal, so a bad one leaves the mailbox as it was.
    // A null value is the one accepted change, since it stands for a removal.
    for (const auto& [id, value] : mails->items())
        if (!value.is_null() || !parseMailId(id))
            return fail(error::kFORBIDDEN_UPDATE);
    Value& box = mailbox(ctx);
    for (const auto& [id, value] : mails->items()) {
        // The parsed number is printed again so the key has the same decimal form as the mailbox
        // keys.
        const std::string key = std::to_string(*parseMailId(id));
        if (box.contains(key)) {
            if (!isExpired(box[key], ctx.m_Now))
                continue;  // still valid here (or not started yet): kept
            box.erase(key);
            ctx.m_Changed = true;
        }
        answerMail(ctx, key, nullptr);
    }
    return std::nullopt;
}

}  // namespace backend
