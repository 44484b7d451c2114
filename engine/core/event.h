#pragma once
// Multicast event. A raise calls the subscribers as they were when it began: subscribing or unsubscribing
// inside a handler takes effect from the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

struct Subscription {
    uint64_t m_Id = 0;
    explicit operator bool() const { return m_Id != 0; }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription subscribe(Handler handler) {
        Subscription s{++m_NextId};
        m_Handlers.push_back({s.m_Id, std::make_shared<Handler>(std::move(handler))});
        return s;
    }
    // Safe with an empty or already removed subscription.
    void unsubscribe(Subscription& subscription) {
        for (auto it = m_Handlers.begin(); it != m_Handlers.end(); ++it) {
            if (it->m_Id == subscription.m_Id) {
                m_Handlers.erase(it);
                break;
            }
        }
        subscription = {};
    }
    void clear() { m_Handlers.clear(); }
    size_t size() const { return m_Handlers.size(); }

    void raise(Args... args) const {
        if (m_Handlers.empty())
            return;
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(m_Handlers.size());
        for (const auto& entry : m_Handlers)
            snapshot.push_back(entry.m_Handler);
        for (const auto& handler : snapshot) {
            if (*handler)
                (*handler)(args...);
        }
    }

private:
    struct Entry {
        uint64_t m_Id;
        std::shared_ptr<Handler> m_Handler;
    };
    std::vector<Entry> m_Handlers;
    uint64_t m_NextId = 0;
};

}  // namespace engine
