/*
 * Implements the state handling that stage layers share: m_Routine holds the effect between
 * StartRoutine and StopRoutine, and ExecuteEndCallback gives up the pending callback before
 * running it.
 */
#include "game/stage/ui_base_vn_layer.h"

#include "engine/core/game_object.h"

bool UIBaseVNLayer::IsEnableDirection() {
    return m_IsEnableDirection && CacheGameObject().activeInHierarchy();
}

void UIBaseVNLayer::Initialization() {
    SLayer::Initialization();
    IsEscapeEvent = false;
    IsTopCheckable = false;
}

void UIBaseVNLayer::ExecuteEndCallback() {
    if (!m_EndCallback)
        return;
    // Emptied before the call, so a callback that installs its successor through UpdateEndCallback
    // does not have it wiped afterwards.
    Action callback = std::move(m_EndCallback);
    m_EndCallback = nullptr;
    callback();
}

void UIBaseVNLayer::StopRoutine() {
    m_Routine.stop();
    m_Routine.reset();
}

void UIBaseVNLayer::StartRoutine(engine::Routine routine) {
    // The first step runs inside this call and may already end the routine.
    m_Routine = startRoutine(std::move(routine));
}
