#include "engine/gfx/sdl_geometry.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

#include "engine/core/log.h"
#include "engine/gfx/sdl_geometry_blit.h"

namespace engine::gfx {

namespace {

// SDL's software renderer draws an axis-aligned, evenly tinted quad as a rectangle copy whose source
// rectangle truncates uv * size. A texel edge sent as px / size can come back a hair below px (2 / 614 * 614
// is 1.9999999f) and pull in the neighbouring column, e.g. an atlas region's transparent padding, stretched
// over the whole quad. A UV on (or within float noise of) a texel edge is moved 1/128 texel past it, which
// truncates to the edge and cannot be seen when sampling. The far side stays exactly 1: SDL refuses UVs past
// it.
float clearOfTexelEdge(float uv, int size) {
    float texels = uv * static_cast<float>(size);
    float edge = std::round(texels);
    if (std::fabs(texels - edge) > 1e-3f) {
        return uv;
    }
    if (edge >= static_cast<float>(size)) {
        return 1.0f;
    }
    return (edge + 1.0f / 128.0f) / static_cast<float>(size);
}

}  // namespace

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, m_X) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, m_Color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, m_U) == offsetof(SDL_Vertex, tex_coord));

struct SdlGeometry::SdlTextureSlot final : DeviceTexture {
    SDL_Texture* m_Texture = nullptr;
    // Identifies the renderer: its address may be reused by a later one, its token's control block cannot
    // while this slot holds it.
    std::weak_ptr<int> m_Alive;

    bool ownedBy(const std::shared_ptr<int>& alive) const {
        return !m_Alive.owner_before(alive) && !alive.owner_before(m_Alive) && !m_Alive.expired();
    }
    int m_Width = 0, m_Height = 0;
    bool m_Streaming = false;
    bool m_Listed = false;  // its texture is in m_Holding

    bool handBack(Texture& texture) const override {
        if (!m_Streaming || m_Alive.expired() || texture.hasPixels() || texture.width() != m_Width ||
            texture.height() != m_Height) {
            return false;
        }
        // The software renderer's streaming textures lock onto their own pixels: readable, no copy made.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(m_Texture, nullptr, &pixels, &pitch) != 0) {
            logWarning("renderer: cannot read back " + texture.name() + ": " + SDL_GetError());
            return false;
        }
        const std::size_t row = static_cast<std::size_t>(m_Width) * 4;
        std::vector<std::uint8_t> bytes(row * m_Height);
        for (int y = 0; y < m_Height; ++y) {
            std::memcpy(bytes.data() + row * y, static_cast<const std::uint8_t*>(pixels) + pitch * y, row);
        }
        SDL_UnlockTexture(m_Texture);
        return texture.restorePixels(std::move(bytes));
    }

    ~SdlTextureSlot() override {
        if (m_Texture && !m_Alive.expired()) {
            SDL_DestroyTexture(m_Texture);
        }
    }
};

SdlGeometry::SdlGeometry(SDL_Renderer* renderer, SDL_Surface* softwareTarget, bool takesPixels)
    : m_Renderer(renderer), m_Target(softwareTarget), m_TakesPixels(takesPixels) {}

SdlGeometry::~SdlGeometry() {
    returnPixels();
}

void SdlGeometry::returnPixels() {
    for (const auto& held : m_Holding) {
        TexturePtr texture = held.lock();
        auto* slot = texture ? dynamic_cast<SdlTextureSlot*>(texture->device()) : nullptr;
        if (slot && slot->ownedBy(m_Alive)) {
            slot->handBack(*texture);
        }
    }
    m_Holding.clear();
}

void* SdlGeometry::upload(const TexturePtr& texturePtr, RenderStats& stats) {
    Texture& texture = *texturePtr;
    auto* slot = dynamic_cast<SdlTextureSlot*>(texture.device());
    bool ours = slot && slot->ownedBy(m_Alive);
    if (ours && (slot->m_UploadedRevision == texture.revision() || !texture.hasPixels())) {
        // Without pixels only the filter can have changed: the copy here is the picture.
        if (slot->m_UploadedRevision != texture.revision()) {
            SDL_SetTextureScaleMode(slot->m_Texture, texture.filter() == FilterMode::Point
                                                         ? SDL_ScaleModeNearest
                                                         : SDL_ScaleModeLinear);
            slot->m_UploadedRevision = texture.revision();
        }
        return slot->m_Texture;
    }
    // Drawn here for the first time while another renderer holds its only copy: that one hands it back.
    if (!texture.hasPixels() && !(texture.device() && texture.device()->handBack(texture))) {
        logWarning("renderer: " + texture.name() + " has no pixels to upload");
        return nullptr;
    }
    if (!ours || slot->m_Width != texture.width() || slot->m_Height != texture.height()) {
        auto fresh = std::make_unique<SdlTextureSlot>();
        fresh->m_Alive = m_Alive;
        fresh->m_Width = texture.width();
        fresh->m_Height = texture.height();
        // Streaming when the pixels are given up: such a texture can be locked to read them back.
        fresh->m_Texture =
            SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32,
                              m_TakesPixels ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              texture.width(), texture.height());
        if (!fresh->m_Texture) {
            logWarning(std::string("renderer: cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(fresh->m_Texture, SDL_BLENDMODE_BLEND);
        fresh->m_Streaming = m_TakesPixels;
        slot = fresh.get();
        texture.setDevice(std::move(fresh));
    }
    SDL_SetTextureScaleMode(
        slot->m_Texture, texture.filter() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_UpdateTexture(slot->m_Texture, nullptr, texture.uploadBytes().data(), texture.width() * 4);
    slot->m_UploadedRevision = texture.revision();
    ++stats.m_Uploads;
    // A picture uploaded again (a video frame) is listed once: its slot remembers it.
    if (m_TakesPixels && texture.releasePixels() && !slot->m_Listed) {
        std::erase_if(m_Holding, [](const std::weak_ptr<Texture>& held) { return held.expired(); });
        m_Holding.push_back(texturePtr);
        slot->m_Listed = true;
    }
    return slot->m_Texture;
}

bool SdlGeometry::draw(DrawList& list, int outputWidth, int outputHeight, RenderStats& stats) {
    if (!list.finished()) {
        list.finish();
    }
    stats = {};
    SDL_RenderSetClipRect(m_Renderer, nullptr);

    const ViewMapping mappings[] = {
        ViewMapping(outputWidth, outputHeight, list.virtualWidth(), list.virtualHeight(), list.stageCamera()),
        ViewMapping(outputWidth, outputHeight, list.virtualWidth(), list.virtualHeight(), list.uiCamera())};
    Rect viewport = mappings[0].viewport();
    SDL_Rect viewportPixels{
        static_cast<int>(std::lround(viewport.m_X)), static_cast<int>(std::lround(viewport.m_Y)),
        static_cast<int>(std::lround(viewport.m_Width)), static_cast<int>(std::lround(viewport.m_Height))};
    clearTo(viewportPixels, list.clearColor());

    const bool designSize = outputWidth == static_cast<int>(std::lround(list.virtualWidth())) &&
                            outputHeight == static_cast<int>(std::lround(list.virtualHeight()));
    const float snap = designSize ? 64.0f : 1.0f;
    bool ok = true;
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    for (const Batch& batch : list.batches()) {
        const ViewMapping& view = mappings[batch.m_Layer == RenderLayer::Stage ? 0 : 1];
        SDL_Rect clip = viewportPixels;
        if (batch.m_Scissor) {
            Point a = view.toScreen({batch.m_Scissor->m_X, batch.m_Scissor->top()});
            Point b = view.toScreen({batch.m_Scissor->right(), batch.m_Scissor->m_Y});
            SDL_Rect scissor{static_cast<int>(std::lround(a.m_X)), static_cast<int>(std::lround(a.m_Y)),
                             static_cast<int>(std::lround(b.m_X - a.m_X)),
                             static_cast<int>(std::lround(b.m_Y - a.m_Y))};
            if (!SDL_IntersectRect(&viewportPixels, &scissor, &clip)) {
                continue;
            }
        }
        SDL_RenderSetClipRect(m_Renderer, &clip);
        auto* sdlTexture = static_cast<SDL_Texture*>(upload(batch.m_Texture, stats));
        m_Scratch.assign(vertices.begin() + batch.m_FirstVertex,
                         vertices.begin() + batch.m_FirstVertex + batch.m_VertexCount);
        for (auto& v : m_Scratch) {
            Point p = view.toScreen({v.m_X, v.m_Y});
            // Snapped to 1/64 pixel: float noise from nested transforms (69.99997 instead of 70) otherwise
            // makes the software renderer round neighbouring quads apart and leave one-pixel seams. Scaled
            // to another size (a window of 648 x 1152) the edges fall between pixels, where the same happens
            // between the pieces of every 9-slice sprite: there they are snapped to whole pixels.
            v.m_X = std::round(p.m_X * snap) / snap;
            v.m_Y = std::round(p.m_Y * snap) / snap;
            v.m_U = clearOfTexelEdge(v.m_U, batch.m_Texture->width());
            v.m_V = clearOfTexelEdge(v.m_V, batch.m_Texture->height());
        }
        if (!drawBatch(sdlTexture, *batch.m_Texture, indices.data() + batch.m_FirstIndex, batch.m_IndexCount,
                       clip)) {
            ok = false;
        }
        ++stats.m_Batches;
        stats.m_Triangles += batch.m_IndexCount / 3;
    }
    runOwn();
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    if (!ok) {
        logWarning(std::string("renderer: drawing failed: ") + SDL_GetError());
    }
    return ok;
}

// The rectangle SDL's software renderer turns an axis-aligned quad of one colour into: top-left corner
// first, positions and sizes truncated to whole pixels, the source rectangle truncated from uv * size.
struct SdlGeometry::RectCopy {
    blit::PixelRect m_Destination;
    int m_SourceX = 0, m_SourceY = 0, m_SourceWidth = 0, m_SourceHeight = 0;
    Color32 m_Tint;
};

namespace {

using RectCopy = SdlGeometry::RectCopy;

std::optional<RectCopy> asRectCopy(const Vertex* q, const Texture& texture) {
    const Vertex &tl = q[0], &tr = q[1], &br = q[2], &bl = q[3];
    if (!(tl.m_Color == tr.m_Color && tl.m_Color == br.m_Color && tl.m_Color == bl.m_Color)) {
        return std::nullopt;
    }
    if (tl.m_Y != tr.m_Y || bl.m_Y != br.m_Y || tl.m_X != bl.m_X || tr.m_X != br.m_X || !(tl.m_X < tr.m_X) ||
        !(tl.m_Y < bl.m_Y)) {
        return std::nullopt;  // rotated, mirrored or empty
    }
    if (tl.m_U != bl.m_U || tr.m_U != br.m_U || tl.m_V != tr.m_V || bl.m_V != br.m_V || !(tl.m_U < tr.m_U) ||
        !(tl.m_V < bl.m_V)) {
        return std::nullopt;  // flipped texture
    }
    // Far outside any surface: leave such sizes to SDL rather than overflow an int.
    constexpr float kLIMIT = 1 << 24;
    if (std::fabs(tl.m_X) > kLIMIT || std::fabs(tl.m_Y) > kLIMIT || std::fabs(br.m_X) > kLIMIT ||
        std::fabs(br.m_Y) > kLIMIT) {
        return std::nullopt;
    }
    RectCopy r;
    const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    r.m_SourceX = static_cast<int>(tl.m_U * w);
    r.m_SourceY = static_cast<int>(tl.m_V * h);
    r.m_SourceWidth = static_cast<int>(tr.m_U * w) - r.m_SourceX;
    r.m_SourceHeight = static_cast<int>(bl.m_V * h) - r.m_SourceY;
    r.m_Destination = {static_cast<int>(tl.m_X), static_cast<int>(tl.m_Y), static_cast<int>(tr.m_X - tl.m_X),
                       static_cast<int>(bl.m_Y - tl.m_Y)};
    r.m_Tint = tl.m_Color;
    return r;
}

bool clipTo(blit::PixelRect& r, const SDL_Rect& clip) {
    const int x0 = std::max(r.m_X, clip.x), y0 = std::max(r.m_Y, clip.y);
    const int x1 = std::min(r.m_X + r.m_Width, clip.x + clip.w),
              y1 = std::min(r.m_Y + r.m_Height, clip.y + clip.h);
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// A rectangle drawn here: one texel to one pixel (SDL's unscaled blit), or of a one-texel texture (a solid
// fill at any size). Scaled copies stay with SDL's filters.
std::optional<RectCopy> ownRect(const Vertex* quad, const Texture& texture) {
    auto copy = asRectCopy(quad, texture);
    if (!copy) {
        return std::nullopt;
    }
    const bool solid = texture.width() == 1 && texture.height() == 1;
    if (!solid && (copy->m_SourceWidth != copy->m_Destination.m_Width ||
                   copy->m_SourceHeight != copy->m_Destination.m_Height || copy->m_SourceX < 0 ||
                   copy->m_SourceY < 0 || copy->m_SourceX + copy->m_SourceWidth > texture.width() ||
                   copy->m_SourceY + copy->m_SourceHeight > texture.height())) {
        return std::nullopt;
    }
    return copy;
}

}  // namespace

void SdlGeometry::drawOwnRect(const RectCopy& rect, const Texture& texture, const SDL_Rect& clip) {
    const RectCopy* copy = &rect;
    const bool solid = texture.width() == 1 && texture.height() == 1;
    if (copy->m_SourceWidth <= 0 || copy->m_SourceHeight <= 0) {
        return;  // SDL draws nothing either
    }
    blit::PixelRect target = copy->m_Destination;
    if (!clipTo(target, clip)) {
        return;
    }
    flushSdl();
    // A first picture over the whole surface is drawn over the clear colour without the clear being written.
    std::optional<Color32> under;
    if (m_PendingClear && !solid && target.m_X == 0 && target.m_Y == 0 && target.m_Width == m_Target->w &&
        target.m_Height == m_Target->h && m_PendingClear->m_X <= 0 && m_PendingClear->m_Y <= 0 &&
        m_PendingClear->m_X + m_PendingClear->m_Width >= m_Target->w &&
        m_PendingClear->m_Y + m_PendingClear->m_Height >= m_Target->h) {
        under = m_PendingClear->m_Color;
        m_PendingClear.reset();
    }
    applyClear();
    if (texture.uploadBytes().empty()) {
        return;  // its upload failed and said so
    }
    const std::uint8_t* texels = texture.uploadBytes().data();
    const Color32 tint = copy->m_Tint;
    if (solid) {
        auto mul = [](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>((a * b + 127) / 255);
        };
        m_Queue.fill(target, {mul(texels[0], tint.r), mul(texels[1], tint.g), mul(texels[2], tint.b),
                              mul(texels[3], tint.a)});
        return;
    }
    const int column = copy->m_SourceX + (target.m_X - copy->m_Destination.m_X);
    const int row = copy->m_SourceY + (target.m_Y - copy->m_Destination.m_Y);
    const blit::PixelSource source{texels + (static_cast<std::size_t>(row) * texture.width() + column) * 4,
                                   texture.width() * 4};
    m_Queue.copy(target, source, tint, under);
}

void SdlGeometry::clearTo(const SDL_Rect& viewport, Color32 clear) {
    if (!m_Target || SDL_MUSTLOCK(m_Target)) {
        SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_Renderer);
        SDL_SetRenderDrawColor(m_Renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(m_Renderer, &viewport);
        m_SdlQueued = true;
        return;
    }
    // Written with the first drawing, in one pass over the pixels, as SDL's clear and fill would leave them.
    flushSdl();
    m_PendingClear = PendingClear{viewport.x, viewport.y, viewport.w, viewport.h, clear};
}

void SdlGeometry::applyClear() {
    if (!m_PendingClear) {
        return;
    }
    const PendingClear clear = *m_PendingClear;
    m_PendingClear.reset();
    const SDL_Rect whole{0, 0, m_Target->w, m_Target->h};
    const SDL_Rect viewport{clear.m_X, clear.m_Y, clear.m_Width, clear.m_Height};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&whole, &viewport, &inside)) {
        m_Queue.set({0, 0, whole.w, whole.h}, {0, 0, 0, 255});
        return;
    }
    m_Queue.set({0, 0, whole.w, inside.y}, {0, 0, 0, 255});
    m_Queue.set({0, inside.y + inside.h, whole.w, whole.h - inside.y - inside.h}, {0, 0, 0, 255});
    m_Queue.set({0, inside.y, inside.x, inside.h}, {0, 0, 0, 255});
    m_Queue.set({inside.x + inside.w, inside.y, whole.w - inside.x - inside.w, inside.h}, {0, 0, 0, 255});
    m_Queue.set({inside.x, inside.y, inside.w, inside.h}, clear.m_Color);
}

void SdlGeometry::runOwn() {
    if (!m_Target) {
        return;
    }
    applyClear();  // when nothing was drawn over it
    m_Queue.run({static_cast<std::uint8_t*>(m_Target->pixels), m_Target->pitch});
}

void SdlGeometry::flushSdl() {
    if (m_SdlQueued) {
        SDL_RenderFlush(m_Renderer);
        m_SdlQueued = false;
    }
}

bool SdlGeometry::drawBatch(SDL_Texture* sdlTexture, const Texture& texture, const int* indices,
                            std::uint32_t count, const SDL_Rect& clip) {
    auto submit = [&](const int* first, std::size_t n) {
        if (n == 0) {
            return true;
        }
        runOwn();
        m_SdlQueued = true;
        return SDL_RenderGeometry(m_Renderer, sdlTexture,
                                  reinterpret_cast<const SDL_Vertex*>(m_Scratch.data()),
                                  static_cast<int>(m_Scratch.size()), first, static_cast<int>(n)) == 0;
    };
    if (!m_Target || SDL_MUSTLOCK(m_Target)) {
        return submit(indices, count);
    }
    // Quads as the draw list writes them (corners b..b+3, triangles b b+1 b+2 and b b+2 b+3) that are plain
    // rectangles are drawn here; the rest goes to SDL in runs, in order.
    bool ok = true;
    m_Pending.clear();
    std::uint32_t i = 0;
    while (i < count) {
        const int* t = indices + i;
        const int b = t[0];
        const bool quad = i + 6 <= count && t[1] == b + 1 && t[2] == b + 2 && t[3] == b && t[4] == b + 2 &&
                          t[5] == b + 3 && b >= 0 && static_cast<std::size_t>(b) + 4 <= m_Scratch.size();
        if (quad) {
            if (auto own = ownRect(&m_Scratch[b], texture)) {
                // SDL's run so far is drawn first: this rectangle goes over it.
                ok = submit(m_Pending.data(), m_Pending.size()) && ok;
                m_Pending.clear();
                drawOwnRect(*own, texture, clip);
                i += 6;
                continue;
            }
        }
        const std::uint32_t n = quad ? 6 : std::min<std::uint32_t>(3, count - i);
        m_Pending.insert(m_Pending.end(), t, t + n);
        i += n;
    }
    return submit(m_Pending.data(), m_Pending.size()) && ok;
}

TexturePtr SdlGeometry::readPixels(int width, int height) const {
    auto texture = Texture::create(width, height);
    if (!texture) {
        return nullptr;
    }
    auto bytes = texture->mutableBytes();
    if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, bytes.data(), width * 4) != 0) {
        logWarning(std::string("renderer: cannot read pixels: ") + SDL_GetError());
        return nullptr;
    }
    return texture;
}

}  // namespace engine::gfx
