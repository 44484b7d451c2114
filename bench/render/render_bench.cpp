// Offscreen frame times (the Time column is one frame: building the draw list and drawing it): a story-like
// scene, and 1,000 sprites in one panel (one texture, one batch).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/gfx/atlas.h"
#include "engine/gfx/font.h"
#include "engine/gfx/offscreen_renderer.h"
#include "engine/gfx/utf8.h"

using namespace engine::gfx;

namespace {

constexpr Color32 kWHITE{255, 255, 255, 255};

// Blends from top to bottom by row. The alpha of the two colours is not used: pixels are fully
// opaque, or fully clear outside the silhouette.
TexturePtr gradient(int w, int h, Color32 top, Color32 bottom, bool silhouette) {
    auto t = Texture::create(w, h);
    auto bytes = t->mutableBytes();
    for (int y = 0; y < h; ++y) {
        float k = static_cast<float>(y) / h;
        for (int x = 0; x < w; ++x) {
            // Four bytes per pixel, row by row: in a 256 wide texture, pixel (2, 1) starts at (256
            // + 2) * 4 = 1032. The cast comes first so that the product is computed in size_t.
            std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            bytes[i] = static_cast<std::uint8_t>(top.r + (bottom.r - top.r) * k);
            bytes[i + 1] = static_cast<std::uint8_t>(top.g + (bottom.g - top.g) * k);
            bytes[i + 2] = static_cast<std::uint8_t>(top.b + (bottom.b - top.b) * k);
            float dx = (x - w / 2.0f) / (w / 2.0f);
            // dx runs from -1 at the left edge to almost 1 at the right. The opaque part widens
            // from 0.6 of the half width to nearly 0.9: for 600 pixels, from 180 to about 270 on
            // each side of the middle.
            bytes[i + 3] = silhouette ? (std::fabs(dx) < 0.6f + 0.3f * k ? 255 : 0) : 255;
        }
    }
    return t;
}

AtlasPtr uiAtlas() {
    auto tex = gradient(256, 256, {250, 250, 255, 255}, {120, 120, 200, 255}, false);
    std::vector<SpriteRect> sprites;
    for (int i = 0; i < 16; ++i) {
        // Sixteen cells of 64 pixels fill the 256 by 256 texture in a 4 by 4 grid; icon_6 sits at
        // x 128, y 64.
        sprites.push_back({"icon_" + std::to_string(i), (i % 4) * 64, (i / 4) * 64, 64, 64});
    }
    return Atlas::make("Bench", tex, sprites);
}

void addSprite(DrawList& list, const DrawKey& key, const Atlas& atlas, const std::string& name,
               const Rect& r) {
    // The result is used directly, so the name must exist in the atlas. Callers take the index
    // modulo 16, which stays within icon_0 to icon_15.
    const SpriteRect* s = atlas.find(name);
    list.addQuad(key, atlas.texture(),
                 Quad::rectFromPixels(r, *atlas.texture(), s->m_X, s->m_Y, s->m_Width, s->m_Height, kWHITE));
}

// Textures, atlas, font and decoded text are made once with the scene, so a timed frame only
// refers to them.
struct StoryScene {
    TexturePtr m_Background = gradient(720, 1560, {40, 60, 120, 255}, {200, 140, 90, 255}, false);
    TexturePtr m_Characters[3] = {gradient(600, 1200, {250, 220, 200, 255}, {90, 60, 80, 255}, true),
                                  gradient(600, 1200, {220, 250, 200, 255}, {60, 90, 80, 255}, true),
                                  gradient(600, 1200, {200, 220, 250, 255}, {80, 60, 90, 255}, true)};
    AtlasPtr m_Atlas = uiAtlas();
    FontPtr m_Font = FontLibrary::shared().font(28);
    std::u32string m_Text = decodeUtf8(
        "등대 우체국의 밤은 길었다. 편지를 기다리는 사람들의 이름을 하나씩 불러 보며 그는 오늘도 바다 "
        "너머에서 올 답장을 조용히 기다리고 있었다. 바람이 불었다");

    // Starts by clearing the list, since the same one is reused for every frame and quads would
    // otherwise pile up.
    void build(DrawList& list, float t) {
        list.clear();
        // Time advances 1/60 per frame, so the angle grows by about 0.67 and one swing of at most
        // 5 units each way takes a little over nine frames.
        list.stageCamera().m_X = std::sin(t * 40.0f) * 5.0f;  // a little shake
        list.addQuad({RenderLayer::Stage, 0, 0, 0}, m_Background,
                     Quad::rect(Rect::fromCenter(0, 0, 720, 1560), 0, 0, 1, 1, kWHITE));
        // The centres are 200 apart but the figures are 600 wide, so they overlap; the index in
        // the key tells them apart.
        for (int i = 0; i < 3; ++i) {
            list.addQuad(
                {RenderLayer::Stage, 1, 0, i}, m_Characters[i],
                Quad::rect(Rect::fromCenter(-200.0f + 200 * i, -100, 600, 1200), 0, 0, 1, 1, kWHITE));
        }
        DrawKey box{RenderLayer::UI, 10, 0, 0};
        // No texture is given, so the colour alone makes the translucent black box.
        list.addQuad(box, nullptr, Quad::rect({-340, -620, 680, 300}, 0, 0, 1, 1, {0, 0, 0, 180}));
        // Without a font the scene is drawn without its text, and the frame costs less.
        if (m_Font) {
            DrawKey text{RenderLayer::UI, 10, 0, 1};
            float x = -320, y = -360;
            for (char32_t c : m_Text) {
                // The check looks at where the glyph starts, so one starting at 299 still runs
                // past 300. The box reaches to 340, which leaves room for it.
                if (x > 300) {
                    x = -320;
                    y -= m_Font->lineHeight();
                }
                x += m_Font->emitGlyph(list, text, c, {x, y}, kWHITE);
            }
        }
        for (int i = 0; i < 40; ++i) {
            // Ten icons per row: number 23 is in column 3 of row 2, centred at x -114, y 416.
            addSprite(list, {RenderLayer::UI, 20, 0, i}, *m_Atlas, "icon_" + std::to_string(i % 16),
                      Rect::fromCenter(-330.0f + (i % 10) * 72, 560.0f - (i / 10) * 72, 64, 64));
        }
    }
};

void BM_StoryScene(benchmark::State& state) {
    auto renderer = OffscreenRenderer::create(720, 1280);
    StoryScene scene;
    DrawList list;
    float t = 0;
    for (auto _ : state) {
        // A fixed step instead of the clock gives the same sequence of frames on a slow and a fast
        // machine.
        scene.build(list, t += 1.0f / 60);
        renderer->render(list);
    }
    state.counters["batches"] = static_cast<double>(renderer->lastStats().m_Batches);
}
BENCHMARK(BM_StoryScene)->Unit(benchmark::kMillisecond);

void BM_ThousandSpritesOnePanel(benchmark::State& state) {
    auto renderer = OffscreenRenderer::create(720, 1280);
    auto atlas = uiAtlas();
    DrawList list;
    for (auto _ : state) {
        list.clear();
        for (int i = 0; i < 1000; ++i) {
            // The key cycles through seven values, so neighbouring quads arrive out of key order
            // and the list has real sorting to do. Sprites stand 27.5 apart but are 32 wide, so
            // they overlap along a row.
            addSprite(list, {RenderLayer::UI, 1, 0, i % 7}, *atlas, "icon_" + std::to_string(i % 16),
                      Rect::fromCenter(-330.0f + (i % 25) * 27.5f, 600.0f - (i / 25) * 30.0f, 32, 32));
        }
        renderer->render(list);
    }
    state.counters["batches"] = static_cast<double>(renderer->lastStats().m_Batches);
    state.counters["sprites"] = 1000;
}
BENCHMARK(BM_ThousandSpritesOnePanel)->Unit(benchmark::kMillisecond);

// The same frame without rasterising: building, sorting and batching the draw list (what a GPU-backed window
// adds on the CPU side), next to the software surface's full cost above.
void BM_ThousandSpritesDrawListOnly(benchmark::State& state) {
    // The quads below must stay the same as in the benchmark above, or the difference no longer
    // shows the cost of rasterising.
    NullRenderer renderer;
    auto atlas = uiAtlas();
    DrawList list;
    for (auto _ : state) {
        list.clear();
        for (int i = 0; i < 1000; ++i) {
            addSprite(list, {RenderLayer::UI, 1, 0, i % 7}, *atlas, "icon_" + std::to_string(i % 16),
                      Rect::fromCenter(-330.0f + (i % 25) * 27.5f, 600.0f - (i / 25) * 30.0f, 32, 32));
        }
        renderer.render(list);
    }
    state.counters["batches"] = static_cast<double>(renderer.lastStats().m_Batches);
    state.counters["sprites"] = 1000;
}
BENCHMARK(BM_ThousandSpritesDrawListOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
