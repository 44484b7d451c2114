#pragma once
// A loopback server speaking the function and sign-in protocol of `storyserver`, for the sdk tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk::testing {

struct RecordedCall {
    std::string m_Path;
    std::string m_Authorization;
    std::string m_Session;
    std::string m_Body;
};

struct RawReply {
    int m_Status = 200;
    std::string m_Body;
};

class ProtocolServer {
public:
    ProtocolServer();
    ~ProtocolServer();
    ProtocolServer(const ProtocolServer&) = delete;
    ProtocolServer& operator=(const ProtocolServer&) = delete;

    std::string baseUrl() const;

    // The handler gets the compact JSON text of "data" and answers the result text.
    void onFunction(const std::string& name, std::function<std::string(const std::string&)> handler);
    // The handler answers the whole HTTP reply.
    void onFunctionRaw(const std::string& name, std::function<RawReply(const std::string&)> handler);

    void setTokenLifetime(int seconds);
    // Every id token issued so far stops being accepted (as if they expired on the server's clock).
    void expireIdTokens();
    // Every refresh token stops being accepted.
    void forgetRefreshTokens();

    int refreshCount() const;
    int signOutCount() const;
    std::vector<RecordedCall> calls() const;
    // Every token issued so far (to check they never reach a log line).
    std::vector<std::string> issuedSecrets() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace sdk::testing
