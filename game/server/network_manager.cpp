/*
 * Sends named calls to the function service and turns their answers into changes of the shared
 * player record. Request starts RequestFunction, which shows the progress overlay, waits frame by
 * frame for an answer, a time-out or a restart, and hands the parsed JSON, or null on failure, to
 * the callback. ResUpdateUserData is the usual next step: it stops at an ERROR member, or merges
 * into DataManager and then continues. m_InFlight and m_Generation tie the waiting routines to
 * EndRequests, so that the overlay is hidden once for each request shown.
 */
#include "game/server/network_manager.h"

#include "engine/core/log.h"
#include "engine/core/result_slot.h"
#include "engine/core/time.h"
#include "engine/json/json.h"
#include "game/user/data_manager.h"
#include "sdk/functions/function_service.h"

namespace {

// Returns a reference to the pointer itself, so onCreate and onDestroy write the same variable
// that Instance() reads.
NetworkManager*& live() {
    static NetworkManager* instance = nullptr;
    return instance;
}

}  // namespace

NetworkManager* NetworkManager::Instance() {
    return live();
}

void NetworkManager::onCreate() {
    live() = this;
}

void NetworkManager::onDestroy() {
    // Clears the pointer only if it still names this object; a manager created before the old one
    // is destroyed stays registered.
    if (live() == this)
        live() = nullptr;
}

void NetworkManager::SetEnvironment(std::shared_ptr<ServerEnvironment> environment) {
    // A null environment is ignored, because m_Environment is dereferenced without a check
    // throughout the class.
    if (environment)
        m_Environment = std::move(environment);
}

engine::Routine NetworkManager::RequestFunction(std::string function, std::optional<Json> node,
                                                ResponseCallback callback) {
    m_Environment->ShowNetworkProgress();
    ++m_InFlight;
    // Remembers the generation at the start; a later mismatch means that EndRequests ran while
    // this call was waiting.
    const int generation = m_Generation;
    std::string payload = node ? engine::json::dump(*node) : std::string();

    engine::ResultSlot<sdk::FunctionResult> slot;
    sdk::FunctionCall call;
    if (sdk::FunctionService* service = FunctionsInstance()) {
        call = service->call(function, std::move(payload), [slot](const sdk::FunctionResult& result) {
            slot.set(result);  // the completion only fills the slot; the routine does the rest
        });
    } else {
        // Fills the slot at once, so the wait loop is skipped and a missing service takes the same
        // path as a failed call.
        slot.set({true, {}, {"no function service"}});
    }

    // A call that never completes would keep the input-blocking overlay up for ever.
    const double start = engine::Time::realtimeSinceStartup();
    // The generation is tested even when the slot is ready, so an answer that arrived just before
    // a restart is dropped as well.
    while (!slot.ready() || generation != m_Generation) {
        if (generation != m_Generation) {
            call.cancel();
            engine::logInfo("The call of " + function + " ended unanswered by a restart");
            // Leaves without touching m_InFlight or the overlay, since EndRequests has already
            // given both back; doing it here would count the request twice.
            co_return;
        }
        if (engine::Time::realtimeSinceStartup() - start >= m_CallTimeoutSeconds) {
            call.cancel();
            slot.set({true, {}, {"the call of " + function + " timed out"}});
            break;
        }
        co_await engine::NextFrame{};
    }
    sdk::FunctionResult result = *slot.take();

    bool isError = result.m_Faulted;
    std::optional<Json> answer;
    if (isError) {
        for (const auto& message : result.m_Errors)
            engine::logError("Received Exception: " + message);
        if (result.m_Errors.empty())
            engine::logError("Received Exception: the call of " + function + " failed");
    } else {
        answer = engine::json::parse(result.m_Data, function);
        if (!answer || !answer->is_object()) {
            // An answer that is no JSON object cannot be merged; treated as a failed call.
            engine::logError("Received Exception: the answer of " + function + " is not a JSON object");
            answer.reset();
            isError = true;
        }
    }

    // The request is closed before the callback runs, so a callback that starts another request or
    // calls EndRequests finds a count without this one.
    --m_InFlight;
    m_Environment->HideNetworkProgress();
    if (callback)
        callback(answer ? &*answer : nullptr, isError);
}

// Raises the generation first, then hides the overlay once per open request: with three in flight
// it hides three times and leaves the count at 0. The waiting routines notice the change when they
// next resume, while requests started afterwards carry the new generation.
void NetworkManager::EndRequests() {
    ++m_Generation;
    for (; m_InFlight > 0; --m_InFlight)
        m_Environment->HideNetworkProgress();
}

void NetworkManager::Request(std::string function, std::optional<Json> node, ResponseCallback callback) {
    startRoutine(RequestFunction(std::move(function), std::move(node), std::move(callback)));
}

void NetworkManager::RequestUpdate(
    Json node, std::function<void(Json* answer, bool isError, Callback endCallback)> callback,
    Callback endCallback) {
    // endCallback is only handed on; the given callback decides whether and when it runs. Without
    // a callback, endCallback is not run either.
    Request(
        "onUpdateUserData", std::move(node),
        [callback = std::move(callback), endCallback = std::move(endCallback)](Json* answer, bool isError) {
            if (callback)
                callback(answer, isError, endCallback);
        });
}

// Builds the common envelope. Times are sent as decimal strings. SERVER_VERSION is present even
// without server data, as null, whereas DT is left out when there is no user record.
NetworkManager::Json NetworkManager::GetDefaultNode(int apiType) const {
    const DataManager& data = DataManager::Instance();
    Json node = Json::object();
    node["UUID"] = m_Environment->GetUUID();
    node["LOCAL_DT"] = std::to_string(GetLocalCurrentTime());
    node["API_TYPE"] = apiType;
    if (const ServerData* status = data.GetServerData())
        node["SERVER_VERSION"] = status->VERSION.SERVER_VERSION;
    else
        node["SERVER_VERSION"] = nullptr;
    if (const UserData* user = data.GetUserData())
        node["DT"] = std::to_string(user->DT);
    return node;
}

NetworkManager::Json& NetworkManager::AddChildNode(Json& node, const std::string& key, Json value) {
    engine::json::addOrReplace(node, key, std::move(value));
    return node;
}

void NetworkManager::ResUpdateUserData(Json* answer, bool isError, Callback callback) {
    if (isError || !answer)
        return;
    // Taking ERROR out ends the merge whatever its form: if it is no object, or CODE is missing or
    // not convertible, the code stays 0 and is only logged.
    if (auto error = engine::json::takeOut(*answer, "ERROR")) {
        std::int64_t code = 0;
        std::int64_t index = 0;
        if (error->is_object()) {
            if (const Json* value = engine::json::member(*error, "CODE"))
                code = engine::json::toInt64(*value).value_or(0);
            if (const Json* value = engine::json::member(*error, "INDEX"))
                index = engine::json::toInt64(*value).value_or(0);
        }
        engine::logWarning("Server error " + std::to_string(code) + " (index " + std::to_string(index) + ")");
        if (code == kERROR_DUPLICATE_ACCESS)
            m_Environment->ShowQuitPopup(kTEXT_DUPLICATE_ACCESS);
        return;
    }
    DataManager::Instance().ApplyPartialUpdate(*answer);
    if (callback)
        callback();
}

std::int64_t NetworkManager::GetCurrentTime() const {
    // Server time of the last status plus the seconds counted since, in milliseconds: a ServerDT
    // of 1,000,000 and a Tick of 2.5 give 1,002,500.
    return DataManager::Instance().ServerDT() + static_cast<std::int64_t>(m_Environment->Tick() * 1000.0);
}

std::int64_t NetworkManager::GetLocalCurrentTime() const {
    std::int64_t now = GetCurrentTime();
    // The offset is looked up for this very instant and converted from minutes: 540 minutes add
    // 32,400,000 ms.
    return now + static_cast<std::int64_t>(m_Environment->UtcOffsetMinutesAt(now)) * 60'000;
}

void NetworkManager::ReqGetServerData(std::function<void(bool isError)> callback) {
    m_Environment->ClearTick();
    // The status is stored before the callback runs, so the callback can already read it. Unlike
    // the record updates, this callback also runs on failure, with isError true.
    Request("onGetServerData", std::nullopt, [callback = std::move(callback)](Json* answer, bool isError) {
        if (!isError && answer)
            DataManager::Instance().SetServerData(*answer);
        if (callback)
            callback(isError);
    });
}

void NetworkManager::ReqUserGetAll(SettingData::kLOGIN_TYPE loginType,
                                   std::function<void(bool isError)> callback) {
    Json node = GetDefaultNode(kAPI_TYPE_USER_GET_ALL);
    DataManager& data = DataManager::Instance();
    if (!data.PrologueName.empty())
        AddChildNode(node, "NAME", data.PrologueName);
    Request("user", std::move(node),
            [this, loginType, callback = std::move(callback)](Json* answer, bool isError) {
                if (!isError && answer) {
                    if (auto error = engine::json::takeOut(*answer, "ERROR")) {
                        // Only the error is wrapped and passed on, so ResUpdateUserData logs it or
                        // shows the popup and returns before any merge. The sign-in then counts as
                        // failed.
                        Json wrapped = Json::object();
                        wrapped["ERROR"] = std::move(*error);
                        ResUpdateUserData(&wrapped, false, nullptr);  // the error's own handling
                        isError = true;
                    }
                }
                if (!isError) {
                    DataManager& data = DataManager::Instance();
                    // The answer is non-null here, because RequestFunction passes null only
                    // together with isError. PrologueName is cleared after success alone, so a
                    // failed sign-in sends the name again next time.
                    data.SetUserData(*answer, loginType);
                    data.PrologueName.clear();
                }
                if (callback)
                    callback(isError);
            });
}
