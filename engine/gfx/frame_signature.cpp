/*
 * Keeps a by-value copy of one draw list's look and tells whether another list would draw the same
 * picture. capture stores the sizes, cameras, clear colour, geometry and a summary of each batch.
 * matches checks a new list against that copy, the plain fields first, then the vertex and index
 * bytes, then batch by batch. Until the first capture, and again after reset, it answers false.
 */
#include "engine/gfx/frame_signature.h"

#include <cstring>

namespace engine::gfx {
namespace {

bool sameRect(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (a.has_value() != b.has_value())
        return false;
    // Past the check above both are set or both are empty, so testing a alone guards both
    // dereferences; two absent scissors are equal.
    return !a ||
           (a->m_X == b->m_X && a->m_Y == b->m_Y && a->m_Width == b->m_Width && a->m_Height == b->m_Height);
}

bool sameCamera(const Camera& a, const Camera& b) {
    return a.m_OrthographicSize == b.m_OrthographicSize && a.m_X == b.m_X && a.m_Y == b.m_Y;
}

template <typename T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The empty test keeps memcmp away from the null pointer data() may return for an empty
    // vector. Bit patterns are compared, so 0.0f and -0.0f count as different.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

std::vector<FrameSignature::BatchLook> FrameSignature::looksOf(const DrawList& list) {
    std::vector<BatchLook> looks;
    looks.reserve(list.batches().size());
    for (const Batch& b : list.batches()) {
        // The revision is stored beside the pointer because the same texture object can change its
        // picture after the capture.
        looks.push_back({b.m_Texture, b.m_Texture ? b.m_Texture->revision() : 0, b.m_Layer, b.m_Scissor,
                         b.m_FirstVertex, b.m_VertexCount, b.m_FirstIndex, b.m_IndexCount});
    }
    return looks;
}

void FrameSignature::capture(const DrawList& list, int width, int height) {
    m_Valid = true;
    m_Width = width;
    m_Height = height;
    m_VirtualWidth = list.virtualWidth();
    m_VirtualHeight = list.virtualHeight();
    m_Stage = list.stageCamera();
    m_Ui = list.uiCamera();
    m_Clear = list.clearColor();
    m_Batches = looksOf(list);
    m_Vertices = list.vertices();
    m_Indices = list.indices();
}

bool FrameSignature::matches(const DrawList& list, int width, int height) const {
    if (!m_Valid || width != m_Width || height != m_Height || list.virtualWidth() != m_VirtualWidth ||
        list.virtualHeight() != m_VirtualHeight || !sameCamera(list.stageCamera(), m_Stage) ||
        !sameCamera(list.uiCamera(), m_Ui) || !(list.clearColor() == m_Clear) ||
        list.batches().size() != m_Batches.size() || !sameBytes(list.vertices(), m_Vertices) ||
        !sameBytes(list.indices(), m_Indices))
        return false;
    // The batch counts were found equal above, so i is valid in both lists.
    for (std::size_t i = 0; i < m_Batches.size(); ++i) {
        const Batch& b = list.batches()[i];
        const BatchLook& look = m_Batches[i];
        if (b.m_Texture != look.m_Texture || (b.m_Texture && b.m_Texture->revision() != look.m_Revision) ||
            b.m_Layer != look.m_Layer || !sameRect(b.m_Scissor, look.m_Scissor) ||
            b.m_FirstVertex != look.m_FirstVertex || b.m_VertexCount != look.m_VertexCount ||
            b.m_FirstIndex != look.m_FirstIndex || b.m_IndexCount != look.m_IndexCount)
            return false;
    }
    return true;
}

}  // namespace engine::gfx
