#include "app/boot/memory_trim.h"

#include <malloc.h>

#include "game/services/event_log.h"

namespace {
// Blocks from this size up get their own mapping, handed back to the system the moment they are freed.
// Fixing the size also stops the allocator from raising it after the first large free, which otherwise
// puts every later picture (a few MiB each) in the heap, where freed ones stay resident between pops.
constexpr int kOWN_MAPPING_FROM = 256 << 10;
}  // namespace

void MemoryTrimmer::onCreate() {
    mallopt(M_MMAP_THRESHOLD, kOWN_MAPPING_FROM);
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
