/*
 * Wraps another function service so that the event log hears of a request before it goes out and
 * of its answer before the caller does. Both call overloads log, forward to the inner service and
 * put the caller's callback inside a lambda that takes the error code from the answer. The string
 * overload also parses its JSON argument, for the API type and to recognise a story clear, which
 * becomes an episode event once its answer is neither faulted nor an error.
 */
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

// The text search spares answers without the word ERROR a JSON parse. {"ERROR":7} and
// {"ERROR":{"CODE":7}} both give 7; an ERROR with no integer in either place gives -1, so it still
// counts as an error.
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

std::int64_t IndexOf(const std::string& argument) {
    auto node = engine::json::parse(argument, "request");
    if (!node)
        return 0;
    if (const auto* index = engine::json::member(*node, "INDEX"); index && index->is_number_integer())
        return index->get<std::int64_t>();
    return 0;
}

constexpr std::int64_t kAPI_STORY_CLEAR = 11;

}  // namespace

sdk::FunctionCall LoggingFunctionService::call(std::string_view name, std::string argument,
                                               sdk::FunctionCallback done) {
    std::string function(name);
    std::int64_t api = argument.empty() ? -1 : ApiType(argument);
    // Must be read before the argument is moved into the inner call. 0 means there is no clear to
    // report, which is also what a missing INDEX gives.
    const std::int64_t cleared = function == "story" && api == kAPI_STORY_CLEAR ? IndexOf(argument) : 0;
    EventLog::Instance().RequestSent(function, api);
    // The lambda holds copies, so it depends neither on this call's locals nor on the storage
    // behind name.
    return m_Inner.call(name, std::move(argument),
                        [function, api, cleared, done](const sdk::FunctionResult& result) {
                            const std::int64_t error = result.m_Faulted ? 0 : ErrorCode(result.m_Data);
                            EventLog::Instance().RequestAnswered(function, api, error, result.m_Faulted);
                            // A clear the server accepted.
                            if (cleared != 0 && !result.m_Faulted && error == 0)
                                EventLog::Instance().EpisodeCleared(static_cast<int>(cleared));
                            if (done)
                                done(result);
                        });
}

sdk::FunctionCall LoggingFunctionService::call(std::string_view name, const sdk::StringMap& argument,
                                               sdk::FunctionCallback done) {
    std::string function(name);
    // The map is not searched for an API type, so request and answer are both logged with -1.
    EventLog::Instance().RequestSent(function, -1);
    return m_Inner.call(name, argument, [function, done](const sdk::FunctionResult& result) {
        EventLog::Instance().RequestAnswered(function, -1, result.m_Faulted ? 0 : ErrorCode(result.m_Data),
                                             result.m_Faulted);
        if (done)
            done(result);
    });
}
