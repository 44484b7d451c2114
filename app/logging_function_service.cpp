#include "app/logging_function_service.h"

#include "engine/json/json.h"
#include "game/services/event_log.h"

namespace {

std::int64_t ApiType(const std::string& argument) {
    auto node = engine::json::parse(argument, "request");
    if (!node)
        return -1;
    if (const auto* api = engine::json::member(*node, "API_TYPE"); api && api->is_number_integer())
        return api->get<std::int64_t>();
    return -1;
}

std::int64_t ErrorCode(const std::string& answer) {
    if (answer.find("ERROR") == std::string::npos)
        return 0;
    auto node = engine::json::parse(answer, "answer");
    if (!node)
        return 0;
    const auto* error = engine::json::member(*node, "ERROR");
    if (!error)
        return 0;
    if (error->is_number_integer())
        return error->get<std::int64_t>();
    if (const auto* code = engine::json::member(*error, "CODE"); code && code->is_number_integer())
        return code->get<std::int64_t>();
    return -1;
}

}  // namespace

sdk::FunctionCall LoggingFunctionService::call(std::string_view name, std::string argument,
                                               sdk::FunctionCallback done) {
    std::string function(name);
    std::int64_t api = argument.empty() ? -1 : ApiType(argument);
    EventLog::Instance().RequestSent(function, api);
    return m_Inner.call(name, std::move(argument), [function, api, done](const sdk::FunctionResult& result) {
        EventLog::Instance().RequestAnswered(function, api, result.m_Faulted ? 0 : ErrorCode(result.m_Data),
                                             result.m_Faulted);
        if (done)
            done(result);
    });
}

sdk::FunctionCall LoggingFunctionService::call(std::string_view name, const sdk::StringMap& argument,
                                               sdk::FunctionCallback done) {
    std::string function(name);
    EventLog::Instance().RequestSent(function, -1);
    return m_Inner.call(name, argument, [function, done](const sdk::FunctionResult& result) {
        EventLog::Instance().RequestAnswered(function, -1, result.m_Faulted ? 0 : ErrorCode(result.m_Data),
                                             result.m_Faulted);
        if (done)
            done(result);
    });
}
