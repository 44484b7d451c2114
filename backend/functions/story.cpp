// "story": episode start and clear, choices, name, reset, hint, skip and jump, episode reward, gifts.
#include <algorithm>

#include "backend/functions/functions.h"
#include "backend/rules/record_ops.h"
#include "backend/rules/request_fields.h"
#include "backend/rules/story_rules.h"

namespace backend {
namespace {

// Drives the player through the story. Starting an episode writes a play state with its mode,
// route and round; choice rewards claimed meanwhile are noted in that state's ledger; clearing
// checks the play state and the choices, pays the noted rewards and moves the scene on. Lasting
// progress such as scene, round, clears and purchases sits under "STORY" in the record, and
// changes are mirrored into the answer for the client. Most handlers accept a repeated request by
// answering with the stored state, without charging or paying again.
constexpr int kVALUE_MAIN_EPISODE_REWARD = 30027;
constexpr int kVALUE_MAIN_EPISODE_REWARD_AD = 30039;

// The types whose clear can move the scene number; endings, memories and gifts leave it alone.
bool isStoryLine(DirectionType t) {
    return t == DirectionType::Prologue || t == DirectionType::Main || t == DirectionType::Critical ||
           t == DirectionType::Special;
}

// Reads 0 when no scene is stored, which start treats as standing before the prologue.
int scene(const CallContext& ctx) {
    return ctx.m_Record.value("STORY", Value::object()).value("SCENE_NUMBER", 0);
}
int64_t round(const CallContext& ctx) {
    return ctx.m_Record.value("STORY", Value::object()).value("ROUND", int64_t{0});
}

// Looks up an index in one of the lists under "STORY" without creating anything; a missing list
// simply gives false.
bool hasKey(const Value& record, const char* list, int index) {
    const Value l = record.value("STORY", Value::object()).value(list, Value::object());
    return l.is_object() && l.contains(std::to_string(index));
}

// Replaces the previous play whole, including its ledger, so choice rewards noted in an abandoned
// play are dropped. Mode "play" is the one that can earn a clear and choice rewards. Route "line"
// lets the clear move the scene. The round is stored so that a play begun before a new round no
// longer counts as started.
void setPlay(CallContext& ctx, int dir, const char* mode, const char* route) {
    playState(ctx) = {
        {"DIR", dir}, {"MODE", mode}, {"ROUTE", route}, {"ROUND", round(ctx)}, {"LEDGER", Value::object()}};
    ctx.m_Changed = true;
}

// Table order decides between several matches; with anyScene the current scene is ignored.
const DirectionRow* firstOfType(const CallContext& ctx, DirectionType type, int current, bool anyScene) {
    for (const auto& d : ctx.tables().directions())
        if (d.m_Type == type && (anyScene || d.m_Current == current))
            return &d;
    return nullptr;
}

// The episodes whose scripts open an option's choice group (empty when the scripts are not on the server).
std::vector<int> episodesOf(const CallContext& ctx, int group) {
    std::vector<int> out;
    for (const auto& [dir, groups] : ctx.tables().m_ScriptGroups)
        if (groups.count(group))
            out.push_back(dir);
    return out;
}

// Where an option stands for the player: in the episode being played, in one cleared before, or neither.
enum class OptionPlace { Playing, Cleared, Elsewhere };
OptionPlace placeOf(CallContext& ctx, const ChoiceRow& option) {
    const Value& play = playState(ctx);
    int playing = play.is_object() ? play.value("DIR", 0) : 0;
    // Without scripts an option cannot be tied to an episode, so whatever is being played is taken
    // as its place.
    if (!ctx.tables().hasScripts())
        return playing != 0 ? OptionPlace::Playing : OptionPlace::Elsewhere;
    auto owners = episodesOf(ctx, option.m_Group);
    if (std::find(owners.begin(), owners.end(), playing) != owners.end() && playing != 0)
        return OptionPlace::Playing;
    // Tested after the current play, so an option of a cleared episode that is being played again
    // still counts as Playing.
    for (int dir : owners)
        if (clearedAny(ctx, dir))
            return OptionPlace::Cleared;
    return OptionPlace::Elsewhere;
}

// Options paid by spending an item. Object prices are kept apart because owning the object is
// enough and nothing is spent.
bool isPriced(const CallContext& ctx, const ChoiceRow& option) {
    return option.m_Pay.m_Qty > 0 && !option.m_IsAd &&
           ctx.tables().itemType(option.m_Pay.m_Code) != ItemType::Object;
}
bool isObjectPriced(const CallContext& ctx, const ChoiceRow& option) {
    return option.m_Pay.m_Qty > 0 && !option.m_IsAd &&
           ctx.tables().itemType(option.m_Pay.m_Code) == ItemType::Object;
}
// A priced option needs its purchase on record and an object-priced one needs the object in stock.
// The rest, advertisement options included, count as paid.
bool optionPaid(const CallContext& ctx, const ChoiceRow& option) {
    if (isPriced(ctx, option))
        return hasKey(ctx.m_Record, "PURCHASE_SELECT", option.m_SelectIndex);
    if (isObjectPriced(ctx, option))
        return itemQty(ctx, option.m_Pay.m_Code) >= 1;
    return true;
}

// Tries the ways into an episode in turn, and the first that fits writes the play state: the
// current scene, an ending, a memory, then a replay. A request that fits none is refused.
Outcome start(CallContext& ctx, const Value& request) {
    auto index = intField(request, "INDEX");
    if (!index)
        return fail(error::kMALFORMED);
    const DirectionRow* e = ctx.tables().direction(*index);
    if (!e)
        return fail(error::kHACKING_STORY, *index);
    const int at = scene(ctx);
    // An episode already cleared in this round may be played again, but "noclear" keeps it from
    // earning anything.
    const char* mode = clearedNow(ctx, e->m_Index) ? "noclear" : "play";
    // Wider than isStoryLine: endings and hidden episodes pass here as well.
    bool storyLine = e->m_Type != DirectionType::Memory && e->m_Type != DirectionType::Gift;

    // Entered at the current scene: the lobby, the episode list, a date, or the scene's fallback episode.
    bool atScene = storyLine && ((at == 0 && e == firstOfType(ctx, DirectionType::Prologue, 0, true)) ||
                                 (at != 0 && e->m_Current == at && isCondition(ctx, *e)));
    // The scene's first Critical episode is its fallback. It opens even when its other conditions
    // fail, as long as each clothes condition names what the player is wearing.
    if (!atScene && storyLine && e->m_Current == at && at != 0 && e->m_Type == DirectionType::Critical &&
        e == firstOfType(ctx, DirectionType::Critical, at, false)) {
        atScene = std::all_of(e->m_If.begin(), e->m_If.end(), [&](const Condition& c) {
            return c.m_Type != IfType::Clothes || ctx.m_Record.value("CLOTHES_INDEX", 0) == c.m_Index;
        });
    }
    if (!atScene && e == nextDirection(ctx))
        atScene = true;
    // A Special episode of this scene is checked again condition by condition. Clothes need only
    // be owned, not worn, and count only as the first condition; a quantity of 0 still asks for
    // one piece. Favour must reach its quantity, a story condition accepts a clear from any round,
    // and other types pass.
    if (!atScene && e->m_Type == DirectionType::Special && e->m_Current == at && at != 0) {
        atScene = true;
        for (size_t i = 0; i < e->m_If.size(); ++i) {
            const Condition& c = e->m_If[i];
            bool holds = c.m_Type == IfType::Clothes
                             ? (i == 0 && itemQty(ctx, c.m_Index) >= std::max(1, c.m_Qty))
                         : c.m_Type == IfType::Favor ? favor(ctx, c.m_Index) >= c.m_Qty
                         : c.m_Type == IfType::Story ? clearedAny(ctx, c.m_Index)
                                                     : true;
            atScene &= holds;
        }
    }
    if (atScene) {
        setPlay(ctx, e->m_Index, mode, "line");
        return std::nullopt;
    }
    // Route "other" means that clearing the episode will not advance the scene.
    if ((e->m_Type == DirectionType::Ending || e->m_Type == DirectionType::Hidden) &&
        isEndingCondition(ctx, *e)) {
        setPlay(ctx, e->m_Index, mode, "other");
        return std::nullopt;
    }
    if (e->m_Type == DirectionType::Memory) {
        // A memory bought before opens without a new charge or a new look at its conditions.
        if (hasKey(ctx.m_Record, "PURCHASE_STORY", e->m_Index)) {
            setPlay(ctx, e->m_Index, mode, "other");
            return std::nullopt;
        }
        if (isCondition(ctx, *e)) {
            if (!chargeItem(ctx, e->m_Pay.m_Code, e->m_Pay.m_Qty, "memory " + std::to_string(e->m_Index)))
                return fail(error::kNOT_ENOUGH, e->m_Index);
            Value& bought = story(ctx)["PURCHASE_STORY"];
            if (!bought.is_object())
                bought = Value::object();
            // Written after the charge succeeded; this entry is what makes the next start free.
            bought[std::to_string(e->m_Index)] = ctx.m_Now;
            answerStory(ctx)["PURCHASE_STORY"][std::to_string(e->m_Index)] = ctx.m_Now;
            setPlay(ctx, e->m_Index, "play", "other");
            return std::nullopt;
        }
    }
    // Whatever was cleared before can be watched again. Mode "replay" keeps it from counting as a
    // new clear or paying choice rewards.
    if (clearedAny(ctx, e->m_Index)) {
        setPlay(ctx, e->m_Index, "replay", "other");
        return std::nullopt;
    }
    return fail(error::kHACKING_STORY, e->m_Index);
}

Outcome clear(CallContext& ctx, const Value& request) {
    auto index = intField(request, "INDEX");
    auto select = request.find("SELECT");
    // SELECT must be present: an object of chosen options, or an empty string when there were
    // none.
    if (!index || select == request.end() ||
        !(select->is_object() || (select->is_string() && select->get<std::string>().empty())))
        return fail(error::kMALFORMED);
    std::vector<int> picks;
    if (select->is_object()) {
        if (select->size() > 64)
            return fail(error::kMALFORMED);
        for (const auto& [key, value] : select->items()) {
            if (key == "DT")
                continue;
            // The keys are option indexes and their values are ignored. The range test comes
            // before the cast to int, and an index given twice is kept once.
            auto id = parseMailId(key);
            if (!id || *id > INT32_MAX)
                return fail(error::kMALFORMED);
            if (std::find(picks.begin(), picks.end(), static_cast<int>(*id)) == picks.end())
                picks.push_back(static_cast<int>(*id));
        }
    }
    const DirectionRow* e = ctx.tables().direction(*index);
    if (!e)
        return fail(error::kNOT_FOUND, *index);
    const std::string key = std::to_string(e->m_Index);
    // A repeated clear returns the stored entry and scene and pays nothing again.
    if (clearedNow(ctx, e->m_Index)) {  // already done: hand back the current state
        answerStory(ctx)["CLEAR"][key] = story(ctx)["CLEAR"][key];
        answerStory(ctx)["SCENE_NUMBER"] = scene(ctx);
        return std::nullopt;
    }
    // A copy, so it stays usable while the record and the server state are changed below. The play
    // counts as started only for the same episode, in mode "play" and in the current round.
    Value play = playState(ctx);
    bool started = play.is_object() && play.value("DIR", 0) == e->m_Index &&
                   play.value("MODE", std::string()) == "play" &&
                   play.value("ROUND", int64_t{-1}) == round(ctx);
    // A gift episode can also be cleared without a started play, once any character has received
    // the item it is tied to.
    bool giftUnlocked = false;
    if (e->m_Type == DirectionType::Gift) {
        const Value given = story(ctx).value("GIFT", Value::object());
        for (const auto& [who, items] : given.items())
            giftUnlocked |= items.is_object() && items.contains(std::to_string(e->m_Pay.m_Code));
    }
    if (!started && !giftUnlocked)
        return fail(error::kHACKING_STORY, e->m_Index);

    // All picks are checked before anything is written. Each must exist, belong to this episode
    // and be paid for, and a group allows one pick: if options 11 and 12 share group 5, the second
    // is refused.
    std::vector<int> groups;
    for (int pick : picks) {
        const ChoiceRow* option = ctx.tables().choice(pick);
        if (!option || std::find(groups.begin(), groups.end(), option->m_Group) != groups.end() ||
            !groupBelongsTo(ctx, option->m_Group, e->m_Index) || !optionPaid(ctx, *option))
            return fail(error::kHACKING_SELECT, pick);
        groups.push_back(option->m_Group);
    }

    Value selected = Value::object();
    Value& rootSelect = ctx.m_Record["SELECT"];
    if (!rootSelect.is_array())
        rootSelect = Value::array();
    // Each choice goes into two places: the clear entry of this episode and the running list
    // "SELECT" at the root of the record.
    for (int pick : picks) {
        selected[std::to_string(pick)] = ctx.m_Now;
        rootSelect.push_back({{"INDEX", pick}, {"DT", ctx.m_Now}});
    }
    Value entry = {{"INDEX", e->m_Index}, {"ROUND", round(ctx)}, {"DT", ctx.m_Now}, {"SELECT", selected}};
    Value& clears = story(ctx)["CLEAR"];
    if (!clears.is_object())
        clears = Value::object();
    clears[key] = entry;
    answerStory(ctx)["CLEAR"][key] = entry;
    ctx.m_Changed = true;

    // Choice rewards claimed during the play are granted now, for the options actually taken.
    if (play.is_object() && play.value("DIR", 0) == e->m_Index) {
        // The ledger maps a choice group to the option claimed in it. A claimed option missing
        // from the final picks pays nothing.
        const Value ledger = play.value("LEDGER", Value::object());
        for (const auto& [group, optionIndex] : ledger.items()) {
            int opt = optionIndex.get<int>();
            if (std::find(picks.begin(), picks.end(), opt) == picks.end())
                continue;
            const ChoiceRow* option = ctx.tables().choice(opt);
            if (!option)
                continue;
            for (const auto& r : option->m_Reward) {
                // Type 2 is an item; another type is favour, paid only if the code names a
                // character.
                if (r.m_Type == 2)
                    grantItem(ctx, r.m_Code, r.m_Qty, "choice " + std::to_string(opt), true);
                else if (ctx.tables().character(r.m_Code))
                    addFavor(ctx, r.m_Code, r.m_Qty, "choice " + std::to_string(opt));
            }
        }
    }

    bool onLine = started && play.value("ROUTE", std::string()) == "line";
    // A gift cleared without a play, or a play on another route, does not reach this, so the scene
    // stays where it is.
    if (onLine && isStoryLine(e->m_Type))
        setStoryNumber(ctx, "SCENE_NUMBER", e->m_Next);
    if (onLine && e->m_Type == DirectionType::Main) {
        if (story(ctx).value("REWARD_SCENE_NUMBER", 0) != 0)  // an unclaimed reward is granted, not lost
            grantItem(ctx, ctx.config().m_EpisodeRewardItem, ctx.tables().value(kVALUE_MAIN_EPISODE_REWARD),
                      "episode-reward", true);
        // Marks the reward as waiting for episodeReward. It must follow the grant above, because
        // it overwrites the mark of an earlier unclaimed one.
        setStoryNumber(ctx, "REWARD_SCENE_NUMBER", e->m_Current);
    }
    // The outcome of a Critical episode is fixed at its first recording. It is true only if the
    // conditions hold and at least one of them is not a Character condition; an episode without
    // conditions is stored as false.
    if (e->m_Type == DirectionType::Critical && !hasKey(ctx.m_Record, "CRITICAL", e->m_Index)) {
        bool outcome = false;
        for (const auto& c : e->m_If)
            outcome |= c.m_Type != IfType::Character;
        outcome = outcome && isCondition(ctx, *e);
        Value& critical = story(ctx)["CRITICAL"];
        if (!critical.is_object())
            critical = Value::object();
        critical[key] = outcome;
        answerStory(ctx)["CRITICAL"][key] = outcome;
    }
    // With the play gone, the same start cannot be used for another clear.
    ctx.m_Server.erase("PLAY");
    // An ending closes the round. The name is saved as PREV_NAME before it is emptied, and the
    // empty name lets inputName accept a new one.
    if (e->m_Type == DirectionType::Ending || e->m_Type == DirectionType::Hidden) {
        startNewRound(ctx);
        setRoot(ctx, "PREV_NAME", ctx.m_Record.value("NAME", std::string()));
        setRoot(ctx, "NAME", "");
    }
    // Read after the round change above, so the client receives the values now in force.
    answerStory(ctx)["SCENE_NUMBER"] = scene(ctx);
    answerStory(ctx)["REWARD_SCENE_NUMBER"] = story(ctx).value("REWARD_SCENE_NUMBER", 0);
    answerStory(ctx)["ROUND"] = round(ctx);
    return std::nullopt;
}

Outcome selectBuy(CallContext& ctx, const Value& request) {
    auto index = intField(request, "INDEX");
    if (!index)
        return fail(error::kMALFORMED);
    const ChoiceRow* option = ctx.tables().choice(*index);
    if (!option)
        return fail(error::kNOT_FOUND, *index);
    // Free, advertisement and object-priced options cannot be bought, nor can options of episodes
    // neither playing nor cleared.
    if (!isPriced(ctx, *option) || placeOf(ctx, *option) == OptionPlace::Elsewhere)
        return fail(error::kHACKING_SELECT, *index);
    const std::string key = std::to_string(*index);
    // An option already bought is not charged again; the answer carries the date of the first
    // purchase.
    if (!hasKey(ctx.m_Record, "PURCHASE_SELECT", *index)) {
        if (!chargeItem(ctx, option->m_Pay.m_Code, option->m_Pay.m_Qty, "choice-buy " + key))
            return fail(error::kNOT_ENOUGH, *index);
        Value& bought = story(ctx)["PURCHASE_SELECT"];
        if (!bought.is_object())
            bought = Value::object();
        bought[key] = ctx.m_Now;
    }
    answerStory(ctx)["PURCHASE_SELECT"][key] = story(ctx)["PURCHASE_SELECT"][key];
    return std::nullopt;
}

Value rewardList(const ChoiceRow& option) {
    Value list = Value::array();
    for (const auto& r : option.m_Reward)
        list.push_back({{"TYPE", r.m_Type}, {"ITEM_CODE", r.m_Code}, {"QTY", r.m_Qty}});
    return list;
}

// Only notes the claim in the ledger and tells the client what the option gives. The grant happens
// in clear, and only if the option is among the final picks.
Outcome selectReward(CallContext& ctx, const Value& request) {
    auto index = intField(request, "INDEX");
    if (!index)
        return fail(error::kMALFORMED);
    const ChoiceRow* option = ctx.tables().choice(*index);
    if (!option || option->m_Reward.empty() || option->m_IsAd || !optionPaid(ctx, *option))
        return fail(error::kHACKING_SELECT, *index);
    OptionPlace place = placeOf(ctx, *option);
    if (place == OptionPlace::Elsewhere)
        return fail(error::kHACKING_SELECT, *index);
    Value& play = playState(ctx);
    // The order of the two tests matters: when the place is not Cleared it is Playing, which
    // placeOf returns only for a play state that is an object, so reading MODE from it works.
    if (place == OptionPlace::Cleared || play.value("MODE", std::string()) != "play") {
        answerStory(ctx)["SELECT_REWARD"] = Value::array();  // nothing will be granted in this play
        return std::nullopt;
    }
    Value& ledger = play["LEDGER"];
    if (!ledger.is_object())
        ledger = Value::object();
    const std::string group = std::to_string(option->m_Group);
    // One claim per group in a play. Asking for the same option again repeats the answer, a
    // different one is refused.
    if (ledger.contains(group) && ledger[group].get<int>() != *index)
        return fail(error::kHACKING_SELECT, *index);
    if (!ledger.contains(group)) {
        ledger[group] = *index;
        ctx.m_Changed = true;
    }
    answerStory(ctx)["SELECT_REWARD"] = rewardList(*option);
    return std::nullopt;
}

Outcome inputName(CallContext& ctx, const Value& request) {
    auto name = request.find("NAME");
    if (name == request.end() || !name->is_string())
        return fail(error::kMALFORMED);
    // A name once set is kept: the request succeeds but answers with the existing name. It opens
    // again after an ending empties it.
    if (!ctx.m_Record.value("NAME", std::string()).empty()) {
        ctx.m_Answer["NAME"] = ctx.m_Record["NAME"];
        return std::nullopt;
    }
    if (!isValidName(name->get<std::string>(), ctx.config().m_NameMaxLength))
        return fail(error::kNAME_INVALID);
    setRoot(ctx, "NAME", name->get<std::string>());
    return std::nullopt;
}

Outcome reset(CallContext& ctx) {
    int64_t last = ctx.m_Server.value("LAST_RESET_DT", int64_t{0});
    // A stored 0 means no reset so far, so the first one does not wait.
    if (last != 0 && ctx.m_Now - last < ctx.config().m_ResetCooldownMs)
        return fail(error::kCOOLDOWN);
    startNewRound(ctx);
    ctx.m_Server["LAST_RESET_DT"] = ctx.m_Now;
    return std::nullopt;
}

Outcome useHint(CallContext& ctx) {
    if (!chargeItem(ctx, kITEM_HINT, 1, "hint"))
        return fail(error::kNOT_ENOUGH, kITEM_HINT);
    return std::nullopt;
}

// Moves the scene without a clear. It tries passing over a Special episode, leaving one already
// cleared, and spending a jump credit; requests that need no move are then answered with the
// current scene.
Outcome skip(CallContext& ctx, const Value& request) {
    auto target = intField(request, "NEXT_SCENE_NUMBER");
    if (!target)
        return fail(error::kMALFORMED);
    const int at = scene(ctx);
    const DirectionRow* next = nextDirection(ctx);
    if (next && next->m_Type == DirectionType::Special && next->m_Next == *target && at != 0) {
        setStoryNumber(ctx, "SCENE_NUMBER", *target);
        return std::nullopt;
    }
    const Value play = playState(ctx);
    const DirectionRow* playing = play.is_object() ? ctx.tables().direction(play.value("DIR", 0)) : nullptr;
    // Clearing an episode for the second time in a round does not move the scene, so leaving such
    // a replay is handled here.
    if (playing && isStoryLine(playing->m_Type) && clearedNow(ctx, playing->m_Index) &&
        playing->m_Next == *target) {
        setStoryNumber(ctx, "SCENE_NUMBER", *target);
        ctx.m_Server.erase("PLAY");
        return std::nullopt;
    }
    int64_t credit = ctx.m_Server.value("JUMP_CREDIT", int64_t{0});
    // The target must be a scene with an episode already cleared in this round, gifts and memories
    // not counted. The credit is spent only when the jump happens; an unsuitable target leaves it
    // in place.
    if (credit > 0) {
        bool passed = false;
        for (const auto& d : ctx.tables().directions())
            passed |= d.m_Current == *target && d.m_Type != DirectionType::Gift &&
                      d.m_Type != DirectionType::Memory && clearedNow(ctx, d.m_Index);
        if (passed) {
            ctx.m_Server["JUMP_CREDIT"] = credit - 1;
            setStoryNumber(ctx, "SCENE_NUMBER", *target);
            return std::nullopt;
        }
    }
    bool sideEpisode =
        playing && (playing->m_Type == DirectionType::Memory || playing->m_Type == DirectionType::Gift ||
                    playing->m_Type == DirectionType::Ending || playing->m_Type == DirectionType::Hidden);
    // Leaving a side episode, or asking for the scene the player is in, moves nothing and is not
    // an error.
    if (*target == at || sideEpisode) {
        answerStory(ctx)["SCENE_NUMBER"] = at;
        return std::nullopt;
    }
    return fail(error::kHACKING_STORY, *target);
}

Outcome episodeReward(CallContext& ctx, const Value& request) {
    auto ad = adField(request, "AD");
    if (!ad)
        return fail(error::kMALFORMED);
    // Nothing is waiting, so a repeated claim succeeds without a second grant.
    if (story(ctx).value("REWARD_SCENE_NUMBER", 0) == 0) {
        answerStory(ctx)["REWARD_SCENE_NUMBER"] = 0;
        return std::nullopt;
    }
    int qty = ctx.tables().value(*ad ? kVALUE_MAIN_EPISODE_REWARD_AD : kVALUE_MAIN_EPISODE_REWARD);
    // Answered among the obtained items too: the client announces the reward in its item popup.
    grantItem(ctx, ctx.config().m_EpisodeRewardItem, qty, *ad ? "episode-reward-ad" : "episode-reward", true);
    // Clears the mark so the reward cannot be claimed again.
    setStoryNumber(ctx, "REWARD_SCENE_NUMBER", 0);
    return std::nullopt;
}

Outcome sendGift(CallContext& ctx, const Value& request) {
    auto code = intField(request, "ITEM_CODE");
    auto who = intField(request, "CHARACTER_INDEX");
    if (!code || !who)
        return fail(error::kMALFORMED);
    const ItemRow* item = ctx.tables().item(*code);
    if (!item || item->m_Type != ItemType::Gift)
        return fail(error::kNOT_FOUND, *code);
    if (itemQty(ctx, *code) < 1)
        return fail(error::kNOT_ENOUGH, *code);
    const CharacterRow* character = ctx.tables().character(*who);
    // An unlock of 0 means the character is open from the start; otherwise the named episode must
    // have been cleared in some round.
    if (!character || (character->m_Unlock != 0 && !clearedAny(ctx, character->m_Unlock)))
        return fail(error::kINVALID_STATE, *who);
    const std::string whoKey = std::to_string(*who), codeKey = std::to_string(*code);
    Value& gifts = story(ctx)["GIFT"];
    if (!gifts.is_object())
        gifts = Value::object();
    // A character takes each gift item once while this entry stands. Tested before the charge, so
    // a refused gift is not lost.
    if (gifts.contains(whoKey) && gifts[whoKey].contains(codeKey))
        return fail(error::kDUPLICATE_GIFT, *code);
    // A code of 1 fits every character; any other value must be the receiver's own index.
    if (item->m_CharCode != 1 && item->m_CharCode != *who)
        return fail(error::kINVALID_STATE, *code);
    // The result is not tested because the stock was already found to be at least 1 above.
    chargeItem(ctx, *code, 1, "gift to " + whoKey);
    addFavor(ctx, *who, item->m_Favor, "gift " + codeKey);
    gifts[whoKey][codeKey] = ctx.m_Now;
    answerStory(ctx)["GIFT"][whoKey][codeKey] = ctx.m_Now;
    // Opens the first gift episode tied to this item, replacing any play in progress, unless it
    // was cleared in this round. Route "gift" keeps its clear from moving the scene.
    for (const auto& d : ctx.tables().directions()) {
        if (d.m_Type == DirectionType::Gift && d.m_Pay.m_Code == *code) {
            if (!clearedNow(ctx, d.m_Index))
                setPlay(ctx, d.m_Index, "play", "gift");
            break;
        }
    }
    return std::nullopt;
}

}  // namespace

Outcome runStory(CallContext& ctx, int api, const Value& request) {
    switch (api) {
        case 2:
            return sendGift(ctx, request);
        case 3:
            return selectBuy(ctx, request);
        case 4:
            return selectReward(ctx, request);
        case 6:
            return inputName(ctx, request);
        case 7:
            return reset(ctx);
        case 8:
            return useHint(ctx);
        case 9:
            return skip(ctx, request);
        case 10:
            return episodeReward(ctx, request);
        case 11:
            return clear(ctx, request);
        case 12:
            return start(ctx, request);
        default:
            return fail(error::kUNKNOWN_API, api);
    }
}

}  // namespace backend
