#include "game/stage/character/face_composite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace FaceComposite {
namespace {

// The colour moves from m toward a by a's alpha, rounded to the nearest byte: (m (255 - t) + a t) / 255 in
// integers. No result falls halfway between two bytes (255 is odd), so this is exactly the rounded
// real-number blend. With both alphas above 0 the result is opaque.
engine::gfx::Color32 Blend(engine::gfx::Color32 m, engine::gfx::Color32 a) {
    if (m.a == 0)
        return a;
    if (a.a == 0)
        return m;
    const unsigned t = a.a;
    auto mix = [t](unsigned from, unsigned to) {
        return static_cast<std::uint8_t>((from * (255u - t) + to * t + 127u) / 255u);
    };
    return {mix(m.r, a.r), mix(m.g, a.g), mix(m.b, a.b), 255};
}

}  // namespace

engine::gfx::TexturePtr Compose(const engine::gfx::Texture* body, const engine::gfx::Texture* face, float x,
                                float y) {
    if (!body || !face || !body->hasPixels() || !face->hasPixels())
        return nullptr;
    const int W = body->width();
    const int H = body->height();
    const int w = face->width();
    const int h = face->height();
    const int ix = static_cast<int>(x);  // truncated toward zero
    const int iy = static_cast<int>(y);
    const int cx = static_cast<int>(std::ceil((W - w) / 2.0));
    const int cy = static_cast<int>(std::ceil(H - h / 2.0));
    const int r = (H + h) % 2;

    auto result = engine::gfx::Texture::create(W, H);
    if (!result)
        return nullptr;
    std::span<std::uint8_t> out = result->mutableBytes();
    std::span<const std::uint8_t> in = body->bytes();
    std::memcpy(out.data(), in.data(), std::min(out.size(), in.size()));
    std::span<const std::uint8_t> facePixels = face->bytes();

    // Rows here count from the bottom; the byte buffers are stored top row first.
    const int firstColumn = std::max(0, -(cx + ix));
    const int lastColumn = std::min(w, W - (cx + ix));
    for (int j = 0; j < h; ++j) {
        const int row = cy + r + iy + j;
        if (row < 0 || row >= H)
            continue;
        const std::uint8_t* src = facePixels.data() + static_cast<size_t>(h - 1 - j) * w * 4;
        std::uint8_t* dst = out.data() + static_cast<size_t>(H - 1 - row) * W * 4;
        for (int i = firstColumn; i < lastColumn; ++i) {
            const int column = cx + ix + i;
            std::uint8_t* d = dst + static_cast<size_t>(column) * 4;
            const std::uint8_t* s = src + static_cast<size_t>(i) * 4;
            const engine::gfx::Color32 c = Blend({d[0], d[1], d[2], d[3]}, {s[0], s[1], s[2], s[3]});
            d[0] = c.r;
            d[1] = c.g;
            d[2] = c.b;
            d[3] = c.a;
        }
    }
    result->apply();
    // The next face is composited over this picture.
    result->setKeepPixels(true);
    result->setWrap(engine::gfx::WrapMode::Clamp);
    result->setFilter(engine::gfx::FilterMode::Bilinear);
    return result;
}

}  // namespace FaceComposite
