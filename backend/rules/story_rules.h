#pragma once
// Episode conditions and progress, evaluated on the server's record exactly as the client evaluates them.
#include "backend/rules/call_context.h"

namespace backend {

// All conditions hold; Clothes = the costume is worn.
bool isCondition(const CallContext& ctx, const DirectionRow& dir);
// Ending/Hidden whose conditions hold; Clothes = the costume is owned.
bool isEndingCondition(const CallContext& ctx, const DirectionRow& dir);
// The episode the player's progress points to (what the lobby's story button plays), or nothing.
const DirectionRow* nextDirection(const CallContext& ctx);
// Starts a new play-through: ROUND + 1, scene 0, favor, critical outcomes and gifts emptied.
void startNewRound(CallContext& ctx);
// The episode whose script opens choice group `group`, when the scripts are known.
bool groupBelongsTo(const CallContext& ctx, int group, int direction);

}  // namespace backend
