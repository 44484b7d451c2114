#pragma once
// Hands the memory a closed screen freed back to the system: in the frame after a layer is popped (once the
// screen's objects are gone), the allocator's free pages are returned (malloc_trim), so what one screen
// loaded and released is not kept for the rest of the run. Large blocks (pictures, their uploads, decoded
// sounds) are kept out of the heap in their own mappings, so freeing one returns it at once.
#include "engine/core/component.h"

class MemoryTrimmer : public engine::Component {
    ENGINE_COMPONENT(MemoryTrimmer, engine::Component)
protected:
    void onCreate() override;
    void onDestroy() override;
    void update() override;

private:
    int m_Listener = 0;
    bool m_Pending = false;
};
