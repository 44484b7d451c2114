#pragma once
// One result written by any thread and taken by the main thread when it polls (once per frame).
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {

template <class T>
class ResultSlot {
public:
    ResultSlot() : m_State(std::make_shared<State>()) {}

    // Copies share one slot, so a worker can hold its own copy while the owner polls.
    void set(T value) const {
        std::lock_guard lock(m_State->m_Mutex);
        m_State->m_Value = std::move(value);
    }
    bool ready() const {
        std::lock_guard lock(m_State->m_Mutex);
        return m_State->m_Value.has_value();
    }
    // The result when there is one; the slot is empty afterwards.
    std::optional<T> take() const {
        std::lock_guard lock(m_State->m_Mutex);
        return std::exchange(m_State->m_Value, std::nullopt);
    }

private:
    struct State {
        std::mutex m_Mutex;
        std::optional<T> m_Value;
    };
    std::shared_ptr<State> m_State;
};

}  // namespace engine
