#include "engine/json/json.h"

#include "engine/core/log.h"

namespace engine::json {

std::optional<Value> parse(std::string_view text, std::string_view what) {
    Value value = Value::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        logWarning(std::string("malformed JSON in ") + std::string(what));
        return std::nullopt;
    }
    return value;
}

std::string dump(const Value& value) { return value.dump(-1, ' ', false, Value::error_handler_t::replace); }

}  // namespace engine::json
