/*
 * Collects quads and triangles as commands, then orders them and packs them into batches for
 * drawing. Each add opens a command through begin(), appends to the shared vertex and index arrays
 * and then fixes the command's counts, so begin() must come before anything is appended. Clipped
 * axis-aligned quads are cut and faded here, while other clipped geometry carries a scissor.
 * finish() copies the commands in key order into separate sorted arrays, rebasing indices from
 * command to batch; the first add after it discards the old frame.
 */
#include "engine/gfx/draw_list.h"

#include <algorithm>
#include <cmath>

namespace engine::gfx {

namespace {

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    auto mixByte = [t](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(std::lround(p + (static_cast<float>(q) - p) * t));
    };
    return {mix(a.m_X, b.m_X),
            mix(a.m_Y, b.m_Y),
            {mixByte(a.m_Color.r, b.m_Color.r), mixByte(a.m_Color.g, b.m_Color.g),
             mixByte(a.m_Color.b, b.m_Color.b), mixByte(a.m_Color.a, b.m_Color.a)},
            mix(a.m_U, b.m_U),
            mix(a.m_V, b.m_V)};
}

bool nearlyEqual(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

// Parameters in (0, 1) where the coordinate running from `from` to `to` crosses each line.
void addCuts(std::vector<float>& cuts, float from, float to, std::initializer_list<float> lines) {
    cuts = {0.0f, 1.0f};
    float span = to - from;
    // A quad with no extent along this axis would divide by almost zero, so it keeps just the ends
    // 0 and 1.
    if (std::fabs(span) > 1e-6f) {
        for (float line : lines) {
            float t = (line - from) / span;
            if (t > 0.0f && t < 1.0f) {
                cuts.push_back(t);
            }
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](float a, float b) { return b - a < 1e-6f; }),
               cuts.end());
}

float edgeFactor(float v, float lo, float hi, float softness) {
    // Without softness there is no fade; addClippedQuad drops the cells outside the region itself.
    if (softness <= 0.0f) {
        return 1.0f;
    }
    // The nearer edge decides: with softness 20, a point 5 units inside gets 0.25. Points outside
    // are negative and clamp to 0.
    float inner = std::min(v - lo, hi - v);
    return std::clamp(inner / softness, 0.0f, 1.0f);
}

}  // namespace

Quad Quad::rect(const Rect& r, float u0, float v0, float u1, float v1, Color32 color) {
    Quad q;
    q.m_Corners[0] = {r.m_X, r.top(), color, u0, v0};
    q.m_Corners[1] = {r.right(), r.top(), color, u1, v0};
    q.m_Corners[2] = {r.right(), r.m_Y, color, u1, v1};
    q.m_Corners[3] = {r.m_X, r.m_Y, color, u0, v1};
    return q;
}

Quad Quad::rectFromPixels(const Rect& r, const Texture& texture, int px, int py, int pw, int ph,
                          Color32 color) {
    float w = static_cast<float>(std::max(1, texture.width()));
    float h = static_cast<float>(std::max(1, texture.height()));
    return rect(r, px / w, py / h, (px + pw) / w, (py + ph) / h, color);
}

Quad Quad::transformed(const Affine2D& m) const {
    Quad q = *this;
    for (auto& c : q.m_Corners) {
        Point p = m.apply({c.m_X, c.m_Y});
        c.m_X = p.m_X;
        c.m_Y = p.m_Y;
    }
    return q;
}

void DrawList::setVirtualSize(float width, float height) {
    m_VirtualWidth = std::max(1.0f, width);
    m_VirtualHeight = std::max(1.0f, height);
}

void DrawList::clear() {
    m_Vertices.clear();
    m_Indices.clear();
    m_Commands.clear();
    m_Batches.clear();
    m_SortedVertices.clear();
    m_SortedIndices.clear();
    m_Finished = false;
}

void DrawList::begin(const DrawKey& key, const TexturePtr& texture, std::optional<Rect> scissor) {
    if (m_Finished) {
        clear();
    }
    Command c;
    c.m_Key = key;
    c.m_Sequence = static_cast<std::uint32_t>(m_Commands.size());
    c.m_Texture = texture ? texture : Texture::white();
    c.m_Scissor = scissor;
    c.m_FirstVertex = static_cast<std::uint32_t>(m_Vertices.size());
    c.m_FirstIndex = static_cast<std::uint32_t>(m_Indices.size());
    m_Commands.push_back(std::move(c));
}

void DrawList::addPlainQuad(const Quad& quad) {
    // Indices count from the command's first vertex, not the array's, so finish() can move the
    // command as a block. The second cell of a clipped quad has base 4.
    auto base = static_cast<std::uint32_t>(m_Vertices.size() - m_Commands.back().m_FirstVertex);
    for (const auto& v : quad.m_Corners) {
        m_Vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        m_Indices.push_back(base + i);
    }
}

void DrawList::addClippedQuad(const Quad& quad, const ClipRegion& clip) {
    const Vertex* c = quad.m_Corners;
    const Rect& r = clip.m_Rect;
    // Limiting each fade to half the size stops the two from overlapping: width 30 with softness
    // 20 fades over 15 on each side.
    float sx = std::min(clip.m_SoftnessX, r.m_Width / 2);
    float sy = std::min(clip.m_SoftnessY, r.m_Height / 2);
    std::vector<float> cutsS, cutsT;
    // The quad is split where a fade starts or ends, because alpha is interpolated between
    // vertices and its slope changes there. For x from 0 to 100 and a clip from 20 to 80 with
    // softness 10, the cuts are 0, 0.2, 0.3, 0.7, 0.8 and 1.
    addCuts(cutsS, c[0].m_X, c[1].m_X, {r.m_X, r.m_X + sx, r.right() - sx, r.right()});
    addCuts(cutsT, c[0].m_Y, c[3].m_Y, {r.top(), r.top() - sy, r.m_Y + sy, r.m_Y});
    auto at = [&](float s, float t) {
        Vertex v = lerp(lerp(c[0], c[1], s), lerp(c[3], c[2], s), t);
        float f = edgeFactor(v.m_X, r.m_X, r.right(), sx) * edgeFactor(v.m_Y, r.m_Y, r.top(), sy);
        v.m_Color.a = static_cast<std::uint8_t>(std::lround(v.m_Color.a * f));
        return v;
    };
    for (std::size_t j = 0; j + 1 < cutsT.size(); ++j) {
        for (std::size_t i = 0; i + 1 < cutsS.size(); ++i) {
            float s0 = cutsS[i], s1 = cutsS[i + 1], t0 = cutsT[j], t1 = cutsT[j + 1];
            // The clip edges are themselves cuts, so no cell straddles one and its midpoint can
            // decide for the whole cell.
            float mx = c[0].m_X + (c[1].m_X - c[0].m_X) * (s0 + s1) / 2;
            float my = c[0].m_Y + (c[3].m_Y - c[0].m_Y) * (t0 + t1) / 2;
            if (!r.contains({mx, my})) {
                continue;
            }
            Quad cell;
            cell.m_Corners[0] = at(s0, t0);
            cell.m_Corners[1] = at(s1, t0);
            cell.m_Corners[2] = at(s1, t1);
            cell.m_Corners[3] = at(s0, t1);
            addPlainQuad(cell);
        }
    }
}

void DrawList::addQuad(const DrawKey& key, const TexturePtr& texture, const Quad& quad,
                       const ClipRegion* clip) {
    // Cutting along s and t separately needs edges that follow the axes. Mirrored quads qualify
    // too; tilted or skewed ones fall back to a scissor, which clips hard and ignores the
    // softness.
    const Vertex* c = quad.m_Corners;
    bool axisAligned = nearlyEqual(c[0].m_Y, c[1].m_Y) && nearlyEqual(c[3].m_Y, c[2].m_Y) &&
                       nearlyEqual(c[0].m_X, c[3].m_X) && nearlyEqual(c[1].m_X, c[2].m_X);
    if (clip && axisAligned) {
        // The clip goes into the vertices, so no scissor is set and the quad can still merge with
        // unclipped neighbours of the same texture.
        begin(key, texture, std::nullopt);
        addClippedQuad(quad, *clip);
    } else {
        begin(key, texture, clip ? std::optional<Rect>(clip->m_Rect) : std::nullopt);
        addPlainQuad(quad);
    }
    auto& cmd = m_Commands.back();
    cmd.m_VertexCount = static_cast<std::uint32_t>(m_Vertices.size()) - cmd.m_FirstVertex;
    cmd.m_IndexCount = static_cast<std::uint32_t>(m_Indices.size()) - cmd.m_FirstIndex;
    if (cmd.m_IndexCount == 0) {
        m_Commands.pop_back();  // clipped away entirely
    }
}

void DrawList::addTriangles(const DrawKey& key, const TexturePtr& texture, std::span<const Vertex> vertices,
                            std::span<const std::uint32_t> indices, const ClipRegion* clip) {
    if (indices.empty() || vertices.empty()) {
        return;
    }
    begin(key, texture, clip ? std::optional<Rect>(clip->m_Rect) : std::nullopt);
    m_Vertices.insert(m_Vertices.end(), vertices.begin(), vertices.end());
    for (std::uint32_t i : indices) {
        if (i < vertices.size()) {
            m_Indices.push_back(i);
        }
    }
    auto& cmd = m_Commands.back();
    cmd.m_VertexCount = static_cast<std::uint32_t>(vertices.size());
    cmd.m_IndexCount = static_cast<std::uint32_t>(m_Indices.size()) - cmd.m_FirstIndex;
    // An incomplete last triangle is cut off, 8 indices becoming 6, because commands are joined in
    // a batch and leftovers would shift the triangles after them.
    cmd.m_IndexCount -= cmd.m_IndexCount % 3;
    m_Indices.resize(cmd.m_FirstIndex + cmd.m_IndexCount);
    if (cmd.m_IndexCount == 0) {
        m_Vertices.resize(cmd.m_FirstVertex);
        m_Commands.pop_back();
    }
}

void DrawList::finish() {
    m_Order.resize(m_Commands.size());
    for (std::uint32_t i = 0; i < m_Order.size(); ++i) {
        m_Order[i] = i;
    }
    // m_Order starts in the order of adding, and the stable sort keeps that order for equal keys.
    // Sorting indices leaves the commands themselves in place.
    std::stable_sort(m_Order.begin(), m_Order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return m_Commands[a].m_Key < m_Commands[b].m_Key;
    });
    m_Batches.clear();
    m_SortedVertices.clear();
    m_SortedIndices.clear();
    m_SortedVertices.reserve(m_Vertices.size());
    m_SortedIndices.reserve(m_Indices.size());
    for (std::uint32_t index : m_Order) {
        const Command& cmd = m_Commands[index];
        // Only the latest batch is a candidate, since joining an earlier one would draw this
        // command beneath what lies between. Panel and widget depth need not match, as the copied
        // order already expresses them; the layer must, because it selects the camera.
        bool merge = !m_Batches.empty() && m_Batches.back().m_Texture == cmd.m_Texture &&
                     m_Batches.back().m_Layer == cmd.m_Key.m_Layer &&
                     m_Batches.back().m_Scissor == cmd.m_Scissor;
        if (!merge) {
            Batch b;
            b.m_Layer = cmd.m_Key.m_Layer;
            b.m_Texture = cmd.m_Texture;
            b.m_Scissor = cmd.m_Scissor;
            b.m_FirstVertex = static_cast<std::uint32_t>(m_SortedVertices.size());
            b.m_FirstIndex = static_cast<std::uint32_t>(m_SortedIndices.size());
            m_Batches.push_back(std::move(b));
        }
        Batch& b = m_Batches.back();
        // Rebases the command's indices onto the batch: a second quad has offset 4, so 0, 1, 2, 0,
        // 2, 3 becomes 4, 5, 6, 4, 6, 7.
        int offset = static_cast<int>(m_SortedVertices.size() - b.m_FirstVertex);
        m_SortedVertices.insert(m_SortedVertices.end(), m_Vertices.begin() + cmd.m_FirstVertex,
                                m_Vertices.begin() + cmd.m_FirstVertex + cmd.m_VertexCount);
        for (std::uint32_t i = 0; i < cmd.m_IndexCount; ++i) {
            m_SortedIndices.push_back(offset + static_cast<int>(m_Indices[cmd.m_FirstIndex + i]));
        }
        b.m_VertexCount += cmd.m_VertexCount;
        b.m_IndexCount += cmd.m_IndexCount;
    }
    m_Finished = true;
}

}  // namespace engine::gfx
