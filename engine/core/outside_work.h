#pragma once
// Work running off the main thread whose result the main thread will be handed (a web request, a file
// written by a worker). A frame loop on a virtual clock asks `pending()` before it steps on: while such work
// runs, game time must not race ahead of it.
#include <cstddef>

namespace engine {

class OutsideWork {
public:
    // One piece of work: counted from construction until release() or destruction, whichever comes first.
    // Movable, so it can travel with the work; release() may be called from any thread.
    class Ticket {
    public:
        Ticket();
        ~Ticket() { release(); }
        Ticket(Ticket&& other) noexcept : m_Held(other.m_Held) { other.m_Held = false; }
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        void release();

    private:
        bool m_Held = false;
    };

    // How many tickets are held right now, from any thread.
    static std::size_t pending();
};

}  // namespace engine
