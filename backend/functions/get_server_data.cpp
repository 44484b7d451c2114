#include "backend/functions/functions.h"

namespace backend {

Value serverStatus(const RulesConfig& config, int64_t now) {
    Value status = Value::object();
    status["DT"] = now;
    for (const auto& [key, value] : config.m_Status.items()) {
        if (key == "NOTICE")
            continue;
        status[key] = value;
    }
    // Notices whose end has passed are left out; the client filters the rest by platform and window.
    Value notices = Value::object();
    const Value all = config.m_Status.value("NOTICE", Value::object());
    for (const auto& [language, list] : all.items()) {
        Value kept = Value::object();
        if (list.is_object()) {
            for (const auto& [id, notice] : list.items()) {
                int64_t end = notice.is_object() ? notice.value("EDDT", int64_t{0}) : 0;
                if (end == 0 || end >= now)
                    kept[id] = notice;
            }
        }
        notices[language] = std::move(kept);
    }
    status["NOTICE"] = std::move(notices);
    return status;
}

}  // namespace backend
