/*
 * Finishes the list when needed, then only counts its batches and triangles and reports success.
 */
#include "engine/gfx/renderer.h"

namespace engine::gfx {

bool NullRenderer::render(DrawList& list) {
    if (!list.finished()) {
        list.finish();
    }
    m_Stats = {};
    m_Stats.m_Batches = list.batches().size();
    m_Stats.m_Triangles = list.indices().size() / 3;
    return true;
}

}  // namespace engine::gfx
