#include "app/boot/memory_trim.h"

#include <malloc.h>

#include "game/services/event_log.h"

void MemoryTrimmer::onCreate() {
    m_Listener = EventLog::Instance().AddListener([this](const GameEvent& event) {
        if (event.m_Kind == "layer-popped")
            m_Pending = true;
    });
}

void MemoryTrimmer::onDestroy() {
    EventLog::Instance().RemoveListener(m_Listener);
}

void MemoryTrimmer::update() {
    if (!m_Pending)
        return;
    m_Pending = false;
    malloc_trim(0);
}
