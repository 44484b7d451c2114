/*
 * Works out how far the player's local clock lies from server time and keeps that offset in the
 * server-side record, then reports it next to the current time. A missing, non-string or
 * unparsable LOCAL_DT leaves the record untouched.
 */
#include <algorithm>

#include "backend/functions/functions.h"
#include "backend/rules/request_fields.h"

namespace backend {

void learnTimeZone(CallContext& ctx, const Value& request) {
    auto it = request.find("LOCAL_DT");
    if (it == request.end() || !it->is_string())
        return;
    auto local = parseMailId(it->get<std::string>());  // a plain decimal string
    if (!local)
        return;
    constexpr int64_t kQUARTER = 15 * 60 * 1000;
    int64_t diff = *local - ctx.m_Now;
    // Rounds to the nearest quarter hour, half away from zero: 32,412,000 ms (9 h and 12 s)
    // becomes 32,400,000, so small clock drift and network delay vanish.
    int64_t offset = (diff >= 0 ? (diff + kQUARTER / 2) : (diff - kQUARTER / 2)) / kQUARTER * kQUARTER;
    offset = std::clamp<int64_t>(offset, -12 * 3600 * 1000LL, 14 * 3600 * 1000LL);
    int64_t stored = ctx.m_Server.value("TZ_OFFSET", int64_t{0});
    int64_t setAt = ctx.m_Server.value("TZ_SET_DT", int64_t{0});
    // The first offset is stored even when it is 0. After that, an equal offset does not renew the
    // stamp, and a different one is taken only once m_TzPinMs has passed since the last change.
    if (setAt != 0 && (offset == stored || ctx.m_Now - setAt < ctx.config().m_TzPinMs))
        return;
    ctx.m_Server["TZ_OFFSET"] = offset;
    ctx.m_Server["TZ_SET_DT"] = ctx.m_Now;
}

Value serverClock(const CallContext& ctx, int64_t now) {
    return {{"DT", now}, {"TZ_OFFSET", ctx.m_Server.value("TZ_OFFSET", int64_t{0})}};
}

}  // namespace backend
