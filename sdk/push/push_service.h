#pragma once
// Push messages by topic (one topic per language).
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sdk {

struct PushMessage {
    std::string m_Topic;
    std::map<std::string, std::string> m_Data;
};

class PushService {
public:
    PushService();

    // Topic names are 1..900 of [A-Za-z0-9-_.~%]; others are refused with a log line.
    bool subscribe(const std::string& topic);
    void unsubscribe(const std::string& topic);
    const std::set<std::string>& topics() const { return m_Topics; }

    void setTokenHandler(std::function<void(const std::string&)> handler);
    void setMessageHandler(std::function<void(const PushMessage&)> handler) {
        m_OnMessage = std::move(handler);
    }

    // For tests: a message arriving; it reaches the handler on the next update() when its topic is
    // subscribed.
    void deliver(PushMessage message) { m_Inbox.push_back(std::move(message)); }
    void update();

    const std::string& token() const { return m_Token; }

private:
    std::set<std::string> m_Topics;
    std::function<void(const std::string&)> m_OnToken;
    std::function<void(const PushMessage&)> m_OnMessage;
    std::vector<PushMessage> m_Inbox;
    std::string m_Token;
    bool m_TokenPending = false;
};

}  // namespace sdk
