#pragma once
// Per-frame routines as C++20 coroutines. A component member returns engine::Routine and is started with
// Component::startRoutine(); its first step runs inside that call. Inside a routine:
//   co_await engine::NextFrame{};        resume in the next frame's routine pass
//   co_await engine::Wait(seconds);      resume once that much scaled time has passed (<= 0: no pause)
//   co_await engine::EndOfFrame{};       resume at the end of this frame, after rendering
//   co_await engine::Until(predicate);   resume in the first routine pass where it holds (no pause if it
//                                        already holds)
//   co_await otherRoutine();             run a nested routine to its end
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class Scene;

namespace detail {
struct RoutineTask;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* m_Task = nullptr;
        std::coroutine_handle<> m_Continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Awaiting a routine from another routine runs it to its end before the caller continues.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(m_Handle, {}); }

private:
    explicit Routine(Handle handle) : m_Handle(handle) {}
    Handle m_Handle;
};

// Refers to a started routine; reads as empty once the routine ended, was stopped or its object went away.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }
    // Stops the routine (at once, or right after its current step when it is running) and empties the handle.
    void stop();
    void reset() { m_Task.reset(); }

private:
    friend class Component;
    friend class Scene;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : m_Task(std::move(task)) {}
    std::weak_ptr<detail::RoutineTask> m_Task;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct Wait {
    explicit Wait(float seconds) : m_Seconds(seconds) {}
    bool await_ready() const noexcept { return m_Seconds <= 0.0f; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
    float m_Seconds;
};

struct Until {
    explicit Until(std::function<bool()> predicate) : m_Predicate(std::move(predicate)) {}
    bool await_ready() const { return m_Predicate(); }
    void await_suspend(Routine::Handle routine);
    void await_resume() const noexcept {}
    std::function<bool()> m_Predicate;
};

}  // namespace engine
