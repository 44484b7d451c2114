#pragma once
// "shop" 2: selling one spare costume back for the game's currency.
#include "backend/rules/call_context.h"

namespace backend {

// Sells one unit of a costume the player holds at least two of and is not wearing. The price is VALUE
// 30020 of the costume's shop row payment item (gems when the costume has no shop row).
Outcome sellClothes(CallContext& ctx, const Value& request);

}  // namespace backend
