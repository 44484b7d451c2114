#pragma once
// Changes of the player's record that every rule shares, each written into the answer in the record's own
// keys with absolute values (the client overwrites, so a repeated answer is harmless).
#include <cstdint>
#include <string>

#include "backend/rules/call_context.h"

namespace backend {

inline constexpr int kITEM_GEM = 200;
inline constexpr int kITEM_HINT = 201;
inline constexpr int kITEM_AD_REMOVE = 202;
inline constexpr int64_t kMAX_QTY = 2'000'000'000;

int64_t itemQty(const CallContext& ctx, int code);
// Adds to an item (202 is capped at 1). `obtain` lists the new total in OBTAIN_ITEM. Audited.
void grantItem(CallContext& ctx, int code, int64_t qty, std::string_view reason, bool obtain);
// Takes a price; false (and no change) when the player holds less.
bool chargeItem(CallContext& ctx, int code, int64_t qty, std::string_view reason);

int64_t favor(const CallContext& ctx, int character);
void addFavor(CallContext& ctx, int character, int64_t qty, std::string_view reason);

Value& story(CallContext& ctx);        // the record's STORY
Value& answerStory(CallContext& ctx);  // the answer's STORY
void setStoryNumber(CallContext& ctx, const char* key, int64_t value);
void setRoot(CallContext& ctx, const char* key, Value value);  // a plain field or a whole nested record

bool clearedNow(const CallContext& ctx, int direction);
bool clearedAny(const CallContext& ctx, int direction);

// The player's local day of an instant, with the offset pinned on the server.
int64_t localDay(const CallContext& ctx, int64_t t);

// A per-user strictly increasing mail id below 2^53.
int64_t nextMailId(CallContext& ctx);

// A fresh record for a new account.
Value newRecord(CallContext& ctx);

// The AD record after a day rollover (count back to 0); true when it changed.
bool normaliseAd(CallContext& ctx);

// Records the play state (server only).
Value& playState(CallContext& ctx);

}  // namespace backend
