#pragma once
// One request of the queue: a per-frame routine that ends by calling `done` (or aborts the queue).
#include <string>

#include "engine/core/routine.h"
#include "game/frame/action.h"

class BasedPacket {
public:
    virtual ~BasedPacket() = default;

    ActionOf<float> m_OnProgress;
    std::string m_Path;

    virtual engine::Routine Execute(Action done) = 0;
    // Drops the callbacks; the queue calls it when the request leaves.
    virtual void DisposePacket() { m_OnProgress = nullptr; }

protected:
    void ReportProgress(float progress) {
        if (m_OnProgress)
            m_OnProgress(progress);
    }
};
