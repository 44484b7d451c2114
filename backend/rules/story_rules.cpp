/*
 * Judges episode conditions against the player's record, picks the next episode and resets
 * progress for a new round. Both public condition checks go through conditionHolds and differ in
 * its owned flag. startNewRound puts the scene back to 0, the value for which nextDirection
 * returns the prologue.
 */
#include "backend/rules/story_rules.h"

#include "backend/rules/record_ops.h"

namespace backend {

static bool conditionHolds(const CallContext& ctx, const Condition& c, bool owned) {
    switch (c.m_Type) {
        case IfType::Favor:
            return favor(ctx, c.m_Index) >= c.m_Qty;
        case IfType::Clothes:
            return owned ? itemQty(ctx, c.m_Index) >= c.m_Qty && itemQty(ctx, c.m_Index) > 0
                         : ctx.m_Record.value("CLOTHES_INDEX", 0) == c.m_Index;
        case IfType::Story:
            return clearedAny(ctx, c.m_Index);
        case IfType::Character:
            // Never blocks an ordinary episode, but an ending with such a condition can never
            // hold.
            return !owned;
    }
    return false;
}

bool isCondition(const CallContext& ctx, const DirectionRow& dir) {
    for (const auto& c : dir.m_If)
        if (!conditionHolds(ctx, c, false))
            return false;
    return true;
}

bool isEndingCondition(const CallContext& ctx, const DirectionRow& dir) {
    if (dir.m_Type != DirectionType::Ending && dir.m_Type != DirectionType::Hidden)
        return false;
    for (const auto& c : dir.m_If)
        if (!conditionHolds(ctx, c, true))
            return false;
    return true;
}

const DirectionRow* nextDirection(const CallContext& ctx) {
    const auto& dirs = ctx.tables().directions();
    int scene = ctx.m_Record.value("STORY", Value::object()).value("SCENE_NUMBER", 0);
    if (scene == 0) {
        for (const auto& d : dirs)
            if (d.m_Type == DirectionType::Prologue)
                return &d;
        return nullptr;
    }
    const DirectionRow* best = nullptr;
    for (const auto& d : dirs) {
        if (d.m_Current != scene || d.m_Type == DirectionType::Gift || !isCondition(ctx, d))
            continue;
        // The episode with the most conditions wins, and the strict comparison keeps the earlier
        // row on a tie: of matches with 0, 2 and 2 conditions, the second is taken.
        if (!best || d.m_If.size() > best->m_If.size())
            best = &d;
    }
    if (best)
        return best;
    // Special is the fallback for a scene where nothing matched, so its conditions are not looked
    // at here.
    for (const auto& d : dirs)
        if (d.m_Current == scene && d.m_Type == DirectionType::Special)
            return &d;
    return nullptr;
}

void startNewRound(CallContext& ctx) {
    Value& s = story(ctx);
    setStoryNumber(ctx, "ROUND", s.value("ROUND", int64_t{0}) + 1);
    setStoryNumber(ctx, "SCENE_NUMBER", 0);
    for (const char* list : {"FAVOR", "CRITICAL", "GIFT"}) {
        s[list] = Value::object();
        answerStory(ctx)[list] = nullptr;
    }
    ctx.m_Server.erase("PLAY");
    ctx.m_Changed = true;
}

bool groupBelongsTo(const CallContext& ctx, int group, int direction) {
    const auto* groups = ctx.tables().scriptGroups(direction);
    // Without a known script for the episode, every group is accepted.
    return !groups || groups->count(group) > 0;
}

}  // namespace backend
