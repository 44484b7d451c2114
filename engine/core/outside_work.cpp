/*
 * Counts held tickets in one atomic, so pending() can be read from any thread.
 */
#include "engine/core/outside_work.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::size_t> g_Pending{0};
}  // namespace

OutsideWork::Ticket::Ticket() : m_Held(true) {
    g_Pending.fetch_add(1);
}

OutsideWork::Ticket& OutsideWork::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        // The ticket held so far is given up first; taking over the other's leaves the count
        // unchanged.
        release();
        m_Held = other.m_Held;
        other.m_Held = false;
    }
    return *this;
}

void OutsideWork::Ticket::release() {
    if (m_Held) {
        m_Held = false;
        g_Pending.fetch_sub(1);
    }
}

std::size_t OutsideWork::pending() {
    return g_Pending.load();
}

}  // namespace engine
