/*
 * Keeps the subscribed topics and passes the token and arrived messages to their handlers from
 * update(), the token first. The token is 32 random hex digits, drawn anew for each instance.
 */
#include "sdk/push/push_service.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/core/log.h"

namespace sdk {

PushService::PushService() {
    std::random_device device;
    static constexpr char kHEX[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        m_Token += kHEX[device() % 16];
    }
}

bool PushService::subscribe(const std::string& topic) {
    const bool valid =
        !topic.empty() && topic.size() <= 900 && std::all_of(topic.begin(), topic.end(), [](char c) {
            // isalnum() is undefined for negative values, hence the cast.
            return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                   std::string_view("-_.~%").find(c) != std::string_view::npos;
        });
    if (!valid) {
        engine::logWarning("push: refused topic name");
        return false;
    }
    m_Topics.insert(topic);
    return true;
}

void PushService::unsubscribe(const std::string& topic) {
    m_Topics.erase(topic);
}

void PushService::setTokenHandler(std::function<void(const std::string&)> handler) {
    m_OnToken = std::move(handler);
    // Each new handler gets the token once, on the next update().
    m_TokenPending = static_cast<bool>(m_OnToken);
}

void PushService::update() {
    if (m_TokenPending && m_OnToken) {
        m_TokenPending = false;
        auto handler = m_OnToken;
        handler(m_Token);
    }
    // Taken out first, so a message delivered by a handler waits for the next update(). Messages
    // without a handler or a subscribed topic are dropped.
    auto inbox = std::move(m_Inbox);
    m_Inbox.clear();
    for (const auto& message : inbox) {
        if (m_OnMessage && m_Topics.count(message.m_Topic) > 0) {
            auto handler = m_OnMessage;
            handler(message);
        }
    }
}

}  // namespace sdk
