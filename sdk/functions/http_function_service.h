#pragma once
// Calls `storyserver`'s functions over HTTP: POST <base>/functions/<name> with {"data": <argument>}.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "sdk/functions/function_service.h"

namespace engine::net {
class WebClient;
}

namespace sdk {

class HttpFunctionService : public FunctionService {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    struct Settings {
        std::string m_BaseUrl;           // e.g. http://127.0.0.1:8080 (no trailing slash needed)
        double m_TimeoutSeconds = 30.0;  // a call that takes longer is a fault
        Clock m_Clock;                   // empty: the steady clock
    };

    // `tokens` may be null (no Authorization header). The client and the token source must outlive the
    // service.
    HttpFunctionService(engine::net::WebClient& client, IdTokenSource* tokens, Settings settings);
    ~HttpFunctionService() override;

    FunctionCall call(std::string_view name, std::string argument, FunctionCallback done = {}) override;
    FunctionCall call(std::string_view name, const StringMap& argument, FunctionCallback done = {}) override;

    // The device session the sign-in fetch answered; sent with every later call. Kept in memory only.
    const std::string& deviceSession() const;
    void clearDeviceSession();

    struct Impl;

private:
    std::shared_ptr<Impl> m_Impl;
};

}  // namespace sdk
