#pragma once
// What a finished draw list would put on screen, kept so that a window presents a frame only when it differs
// from the one shown: output size, virtual size, cameras, clear colour, and every batch with its texture's
// identity and revision, scissor, vertices and indices.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/gfx/draw_list.h"

namespace engine::gfx {

class FrameSignature {
public:
    // Takes the look of `list` (finished) drawn at `width` x `height` pixels.
    void capture(const DrawList& list, int width, int height);
    // Whether `list` at that size would draw exactly what was captured last.
    bool matches(const DrawList& list, int width, int height) const;
    // Forgets the captured frame: the next comparison differs (the window lost its contents).
    void reset() { m_Valid = false; }

private:
    struct BatchLook {
        TexturePtr m_Texture;  // held, so a freed texture's address cannot come back as the same one
        std::uint64_t m_Revision = 0;
        RenderLayer m_Layer = RenderLayer::UI;
        std::optional<Rect> m_Scissor;
        std::uint32_t m_FirstVertex = 0, m_VertexCount = 0, m_FirstIndex = 0, m_IndexCount = 0;
    };
    static std::vector<BatchLook> looksOf(const DrawList& list);

    bool m_Valid = false;
    int m_Width = 0, m_Height = 0;
    float m_VirtualWidth = 0, m_VirtualHeight = 0;
    Camera m_Stage, m_Ui;
    Color32 m_Clear{};
    std::vector<BatchLook> m_Batches;
    std::vector<Vertex> m_Vertices;
    std::vector<int> m_Indices;
};

}  // namespace engine::gfx
