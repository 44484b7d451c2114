/*
 * Connects coroutines to the scheduler's RoutineTask. An awaiter records on the task what it waits
 * for, and step() later resumes the innermost routine, m_Leaf. Awaiting a nested routine moves
 * m_Leaf down to it, and finishing it moves m_Leaf back to the caller. Frames are destroyed only
 * while no step is running.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/routine_task.h"
#include "engine/core/time.h"

namespace engine {

namespace {
detail::RoutineTask* taskOf(Routine::Handle routine) {
    return routine.promise().m_Task;
}

void setWait(Routine::Handle routine, detail::WaitKind kind) {
    if (auto* task = taskOf(routine)) {
        task->m_Wait = kind;
        // The scene compares this frame number with the current one, so a wait begun in this frame
        // is not resumed by the same frame's routine pass.
        task->m_WaitFrame = Time::frameCount();
    }
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    logError("A routine let an exception escape; routines must not throw");
    std::terminate();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    auto& promise = finished.promise();
    if (promise.m_Continuation) {
        // The caller becomes the leaf again before it continues, so its next wait resumes the
        // right frame.
        if (promise.m_Task)
            promise.m_Task->m_Leaf = Handle::from_address(promise.m_Continuation.address());
        return promise.m_Continuation;
    }
    // The outermost routine has no caller; this returns control to resume() inside step().
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_Handle)
            m_Handle.destroy();
        m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle)
        m_Handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    auto& promise = m_Handle.promise();
    promise.m_Continuation = caller;
    // The nested routine inherits the task, so its own waits are recorded in the same place.
    promise.m_Task = caller.promise().m_Task;
    if (promise.m_Task)
        promise.m_Task->m_Leaf = m_Handle;
    return m_Handle;
}

bool RoutineHandle::running() const {
    auto task = m_Task.lock();
    return task && !task->ended();
}

void RoutineHandle::stop() {
    if (auto task = m_Task.lock())
        task->stop();
    m_Task.reset();
}

void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    setWait(routine, detail::WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle routine) const noexcept {
    setWait(routine, detail::WaitKind::EndOfFrame);
}

void Wait::await_suspend(Routine::Handle routine) const noexcept {
    setWait(routine, detail::WaitKind::Seconds);
    if (auto* task = taskOf(routine)) {
        task->m_WaitSeconds = m_Seconds;
        task->m_Elapsed = 0;
    }
}

void Until::await_suspend(Routine::Handle routine) {
    setWait(routine, detail::WaitKind::Until);
    if (auto* task = taskOf(routine))
        task->m_Predicate = std::move(m_Predicate);
}

namespace detail {

void RoutineTask::step() {
    if (m_Ended || !m_Leaf)
        return;
    // Cleared before resuming, because the routine sets its next wait during resume().
    m_Wait = WaitKind::None;
    m_Predicate = nullptr;
    m_Running = true;
    m_Leaf.resume();
    m_Running = false;
    if (!m_Ended && m_Root.done())
        stop();
    // A routine that stopped itself during the step could not have its frame destroyed while
    // running, so that happens here.
    if (m_Ended)
        destroyFrames();
}

void RoutineTask::stop() {
    if (m_Ended)
        return;
    m_Ended = true;
    // Clearing the owner along with the decrement keeps the component's count from dropping twice
    // for one task.
    if (m_Owner) {
        --m_Owner->m_RoutineCount;
        m_Owner = nullptr;
    }
    if (!m_Running)
        destroyFrames();
}

void RoutineTask::destroyFrames() {
    m_Leaf = {};
    m_Predicate = nullptr;
    // Emptying m_Root first makes a repeated call harmless. Destroying the root frame also
    // destroys the Routine objects held in it, and with them the nested frames.
    if (auto root = std::exchange(m_Root, {}))
        root.destroy();
}

}  // namespace detail
}  // namespace engine
