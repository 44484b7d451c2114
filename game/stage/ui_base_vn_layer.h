#pragma once
// Base of every stage layer: the one running effect routine, the completion callback of the current row (run
// at most once) and the direction flag by which the script player tells a finishing tap from an advancing
// one.
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/frame/action.h"
#include "game/frame/s_layer.h"

class UIBaseVNLayer : public SLayer {
    ENGINE_COMPONENT(UIBaseVNLayer, SLayer)
public:
    // Raised whenever any stage layer's flag is set to false.
    static inline engine::Event<> OnFinishDirectionEvent;

    bool EnableDirection() const { return m_IsEnableDirection; }
    void EnableDirection(bool value) {
        if (!value)
            OnFinishDirectionEvent.raise();
        m_IsEnableDirection = value;
    }
    // The flag is set and the layer's object is active.
    bool IsEnableDirection();

    // Ends the running direction at once in its end state and calls the pending callback.
    virtual void FinishDirection() = 0;
    // Stage layers are passed by the back key and by the top-layer checks.
    void Initialization() override;

    void UpdateEndCallback(Action callback) { m_EndCallback = std::move(callback); }
    void ExecuteEndCallback();
    bool HasEndCallback() const { return static_cast<bool>(m_EndCallback); }

protected:
    void StopRoutine();
    void StartRoutine(engine::Routine routine);

    engine::RoutineHandle m_Routine;
    Action m_EndCallback;
    bool m_IsEnableDirection = false;
};
