#pragma once
// The draw list a frame is made of: textured, tinted triangles in virtual units, each with a sort key
// (render layer, panel depth, panel order, widget depth). `finish()` sorts them stably and merges neighbours
// with the same texture and scissor into batches, one SDL_RenderGeometry call each.
//
// Render layers: Stage is seen by the stage camera (tag MainCamera: zoom, tilt and shake move only it);
// UI and then Popup are seen by the UI camera and drawn above the stage.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/gfx/camera.h"
#include "engine/gfx/color.h"
#include "engine/gfx/geometry.h"
#include "engine/gfx/texture.h"

namespace engine::gfx {

enum class RenderLayer : std::uint8_t { Stage = 0, UI = 1, Popup = 2 };
inline constexpr int kRENDER_LAYER_COUNT = 3;

// Same memory layout as SDL_Vertex (checked in the renderer). UV (0, 0) is the texture's top-left corner.
struct Vertex {
    float m_X = 0, m_Y = 0;
    Color32 m_Color{255, 255, 255, 255};
    float m_U = 0, m_V = 0;
};

// Draw order: layer, then panel depth, then panel order (ties between panels of the same depth, e.g. creation
// order), then widget depth; equal keys keep the order they were added in.
struct DrawKey {
    RenderLayer m_Layer = RenderLayer::UI;
    int m_PanelDepth = 0;
    std::uint32_t m_PanelOrder = 0;
    int m_WidgetDepth = 0;

    friend auto operator<=>(const DrawKey&, const DrawKey&) = default;
};

// A clip region in virtual units with soft edges: alpha falls to 0 over `softness` inside each edge.
struct ClipRegion {
    Rect m_Rect;
    float m_SoftnessX = 0, m_SoftnessY = 0;
};

// Four corners in order top-left, top-right, bottom-right, bottom-left (before any transform).
struct Quad {
    Vertex m_Corners[4];

    // An axis-aligned rectangle (y up) with UVs u0..u1 left to right and v0 (top) .. v1 (bottom).
    static Quad rect(const Rect& r, float u0, float v0, float u1, float v1, Color32 color);
    // UVs of a pixel rectangle (x, y from the top-left) of a texture.
    static Quad rectFromPixels(const Rect& r, const Texture& texture, int px, int py, int pw, int ph,
                               Color32 color);
    Quad transformed(const Affine2D& m) const;
};

struct Batch {
    RenderLayer m_Layer = RenderLayer::UI;
    TexturePtr m_Texture;           // never null; untextured geometry uses Texture::white()
    std::optional<Rect> m_Scissor;  // virtual units of the batch's camera
    // Ranges in vertices() and indices(); indices count from the batch's first vertex.
    std::uint32_t m_FirstVertex = 0, m_VertexCount = 0;
    std::uint32_t m_FirstIndex = 0, m_IndexCount = 0;
};

class DrawList {
public:
    // The visible virtual area (the UI root's size, e.g. 720 x 1280 up to 720 x 1560); renderers fit it to
    // their output, centred, with black bars where the aspect differs.
    void setVirtualSize(float width, float height);
    float virtualWidth() const { return m_VirtualWidth; }
    float virtualHeight() const { return m_VirtualHeight; }

    Camera& stageCamera() { return m_StageCamera; }
    const Camera& stageCamera() const { return m_StageCamera; }
    Camera& uiCamera() { return m_UiCamera; }
    const Camera& uiCamera() const { return m_UiCamera; }
    const Camera& cameraFor(RenderLayer layer) const {
        return layer == RenderLayer::Stage ? m_StageCamera : m_UiCamera;
    }

    Color32 clearColor() const { return m_ClearColor; }
    void setClearColor(Color32 c) { m_ClearColor = c; }

    // Drops every command; cameras, size and clear colour stay.
    void clear();

    void addQuad(const DrawKey& key, const TexturePtr& texture, const Quad& quad,
                 const ClipRegion* clip = nullptr);
    // Triangles by index into `vertices`.
    void addTriangles(const DrawKey& key, const TexturePtr& texture, std::span<const Vertex> vertices,
                      std::span<const std::uint32_t> indices, const ClipRegion* clip = nullptr);

    // Sorts and batches; call once after the last add. Adding again afterwards starts a new, unsorted frame.
    void finish();
    bool finished() const { return m_Finished; }
    const std::vector<Batch>& batches() const { return m_Batches; }
    // Vertices and indices the batches refer to (valid after finish).
    const std::vector<Vertex>& vertices() const { return m_SortedVertices; }
    const std::vector<int>& indices() const { return m_SortedIndices; }

    std::size_t commandCount() const { return m_Commands.size(); }

private:
    struct Command {
        DrawKey m_Key;
        std::uint32_t m_Sequence = 0;
        TexturePtr m_Texture;
        std::optional<Rect> m_Scissor;
        std::uint32_t m_FirstVertex = 0, m_VertexCount = 0;
        std::uint32_t m_FirstIndex = 0, m_IndexCount = 0;
    };
    void begin(const DrawKey& key, const TexturePtr& texture, std::optional<Rect> scissor);
    void addClippedQuad(const Quad& quad, const ClipRegion& clip);
    void addPlainQuad(const Quad& quad);

    float m_VirtualWidth = 720, m_VirtualHeight = 1280;
    Camera m_StageCamera;
    Camera m_UiCamera;
    Color32 m_ClearColor{0, 0, 0, 255};
    std::vector<Vertex> m_Vertices;
    std::vector<std::uint32_t> m_Indices;
    std::vector<Command> m_Commands;
    std::vector<std::uint32_t> m_Order;
    std::vector<Batch> m_Batches;
    std::vector<Vertex> m_SortedVertices;
    std::vector<int> m_SortedIndices;
    bool m_Finished = false;
};

}  // namespace engine::gfx
