#include "engine/gfx/sdl_geometry.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>

#include "engine/core/log.h"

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

    ~SdlTextureSlot() override {
        if (m_Texture && !m_Alive.expired()) {
            SDL_DestroyTexture(m_Texture);
        }
    }
};

SdlGeometry::SdlGeometry(SDL_Renderer* renderer) : m_Renderer(renderer) {}
SdlGeometry::~SdlGeometry() = default;

void* SdlGeometry::upload(const Texture& texture, RenderStats& stats) {
    auto* slot = dynamic_cast<SdlTextureSlot*>(texture.device());
    bool ours = slot && slot->ownedBy(m_Alive);
    if (ours && slot->m_UploadedRevision == texture.revision()) {
        return slot->m_Texture;
    }
    if (!ours || slot->m_Width != texture.width() || slot->m_Height != texture.height()) {
        auto fresh = std::make_unique<SdlTextureSlot>();
        fresh->m_Alive = m_Alive;
        fresh->m_Width = texture.width();
        fresh->m_Height = texture.height();
        fresh->m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             texture.width(), texture.height());
        if (!fresh->m_Texture) {
            logWarning(std::string("renderer: cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(fresh->m_Texture, SDL_BLENDMODE_BLEND);
        slot = fresh.get();
        texture.setDevice(std::move(fresh));
    }
    SDL_SetTextureScaleMode(
        slot->m_Texture, texture.filter() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_UpdateTexture(slot->m_Texture, nullptr, texture.bytes().data(), texture.width() * 4);
    slot->m_UploadedRevision = texture.revision();
    ++stats.m_Uploads;
    return slot->m_Texture;
}

bool SdlGeometry::draw(DrawList& list, int outputWidth, int outputHeight, RenderStats& stats) {
    if (!list.finished()) {
        list.finish();
    }
    stats = {};
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);

    const ViewMapping mappings[] = {
        ViewMapping(outputWidth, outputHeight, list.virtualWidth(), list.virtualHeight(), list.stageCamera()),
        ViewMapping(outputWidth, outputHeight, list.virtualWidth(), list.virtualHeight(), list.uiCamera())};
    Rect viewport = mappings[0].viewport();
    SDL_Rect viewportPixels{
        static_cast<int>(std::lround(viewport.m_X)), static_cast<int>(std::lround(viewport.m_Y)),
        static_cast<int>(std::lround(viewport.m_Width)), static_cast<int>(std::lround(viewport.m_Height))};
    Color32 clear = list.clearColor();
    SDL_SetRenderDrawColor(m_Renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRect(m_Renderer, &viewportPixels);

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
        auto* sdlTexture = static_cast<SDL_Texture*>(upload(*batch.m_Texture, stats));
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
        if (SDL_RenderGeometry(m_Renderer, sdlTexture, reinterpret_cast<const SDL_Vertex*>(m_Scratch.data()),
                               static_cast<int>(m_Scratch.size()), indices.data() + batch.m_FirstIndex,
                               static_cast<int>(batch.m_IndexCount)) != 0) {
            ok = false;
        }
        ++stats.m_Batches;
        stats.m_Triangles += batch.m_IndexCount / 3;
    }
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    if (!ok) {
        logWarning(std::string("renderer: drawing failed: ") + SDL_GetError());
    }
    return ok;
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
