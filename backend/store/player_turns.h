#pragma once
// Calls of one player take turns in the order they arrived (a ticket per call); other players never wait.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

class PlayerTurns {
public:
    class Turn {
    public:
        Turn(PlayerTurns& owner, std::string uid, uint64_t ticket)
            : m_Owner(&owner), m_Uid(std::move(uid)), m_Ticket(ticket) {}
        Turn(Turn&& other) noexcept
            : m_Owner(other.m_Owner),
              m_Uid(std::move(other.m_Uid)),
              m_Ticket(other.m_Ticket),
              m_Waited(other.m_Waited) {
            other.m_Owner = nullptr;
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        // A turn given up unused still waits for its place, so the ones after it keep their order.
        ~Turn() {
            if (!m_Owner)
                return;
            wait();
            m_Owner->leave(m_Uid);
        }
        // Blocks until every call of this player that arrived earlier has finished.
        void wait() {
            if (!m_Waited)
                m_Owner->waitFor(m_Uid, m_Ticket);
            m_Waited = true;
        }

    private:
        PlayerTurns* m_Owner;
        std::string m_Uid;
        uint64_t m_Ticket;
        bool m_Waited = false;
    };

    // Takes the next ticket of `uid` at once; the turn starts with wait() and ends when the Turn is
    // destroyed.
    Turn enter(const std::string& uid);

private:
    struct Line {
        uint64_t m_Next = 0;     // the ticket the next arrival gets
        uint64_t m_Serving = 0;  // the ticket whose turn it is
        int m_Holders = 0;       // tickets taken and not yet finished; the line is dropped at 0
        std::condition_variable m_Turn;
    };

    void waitFor(const std::string& uid, uint64_t ticket);
    void leave(const std::string& uid);

    std::mutex m_Mutex;
    std::unordered_map<std::string, Line> m_Lines;
};

}  // namespace backend
