/*
 * Handles the enabled state of a component, its teardown and the start and stop of its routines.
 * The owning object's scene does the waking, holds the routine list and keeps the update order, so
 * each of these paths goes through m_Object and checks it first.
 */
#include "engine/core/component.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_task.h"
#include "engine/core/scene.h"

namespace engine {

Component::~Component() {
    markDestroyed();
    if (m_Object) {
        // The scene must drop its routines and order slot for this component before the memory
        // goes.
        if (m_RoutineCount > 0)
            m_Object->scene().stopRoutinesOf(this);
        m_Object->scene().unregisterOrder(this);
    }
}

Transform& Component::transform() const {
    return m_Object->transform();
}

std::string Component::describe() const {
    std::string out = m_Object ? m_Object->name() : std::string("?");
    out += " (";
    out += type().m_Name;
    out += ")";
    return out;
}

void Component::setEnabled(bool enabled) {
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    // Before creation or during destruction only the flag changes, and no hook runs.
    if (!m_Object || !m_Created || m_Destroying)
        return;
    if (enabled) {
        if (m_Object->activeInHierarchy() && !m_Object->isPendingDestroy() && !m_PendingDestroy) {
            m_Object->scene().wakeComponent(this);
        }
    } else if (m_Live) {
        // Cleared before the hook, so isActiveAndEnabled() is already false inside onDisable.
        m_Live = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return m_Live && !m_PendingDestroy && m_Object && !m_Object->isPendingDestroy();
}

bool Component::isPendingDestroy() const {
    return m_PendingDestroy || (m_Object && m_Object->isPendingDestroy());
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!m_Object || !m_Object->activeInHierarchy() || isPendingDestroy() || m_Destroying) {
        logWarning("Routine not started: '" + describe() + "' is not active");
        return {};
    }
    auto handle = routine.release();
    if (!handle)
        return {};
    auto task = std::make_shared<detail::RoutineTask>();
    task->m_Root = handle;
    task->m_Leaf = handle;
    task->m_Owner = this;
    handle.promise().m_Task = task.get();
    ++m_RoutineCount;
    m_Object->scene().m_Routines.push_back(task);
    // The first step runs only after the task is counted and listed, so a routine that calls
    // stopAllRoutines() at once gets past the count check. The local shared_ptr keeps the task
    // alive through the step.
    task->step();
    return RoutineHandle(task);
}

void Component::stopAllRoutines() {
    if (m_RoutineCount > 0 && m_Object)
        m_Object->scene().stopRoutinesOf(this);
}

}  // namespace engine
