#pragma once
// Private to engine/gfx: the software surface's fast path for what most frames are made of, axis-aligned
// rectangles of one tint, drawn straight into RGBA32 pixels with the same coverage SDL's rectangle copy
// gives them. Colours blend as SDL_BLENDMODE_BLEND does: the tint multiplies the texel, the result goes
// over the target by its alpha.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/gfx/color.h"

namespace engine::gfx {
class BandWorkers;
}

namespace engine::gfx::blit {

struct PixelRect {
    int m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;  // pixels, y down
};

// RGBA32 pixels (bytes R, G, B, A), `m_Pitch` bytes per row, top row first.
struct PixelTarget {
    std::uint8_t* m_Pixels = nullptr;
    int m_Pitch = 0;
};

struct PixelSource {
    const std::uint8_t* m_Pixels = nullptr;  // the texel that lands on the rectangle's top-left pixel
    int m_Pitch = 0;
};

// `rect` must lie inside the target. Every pixel set to `color` as it is (no blending).
void set(const PixelTarget& target, const PixelRect& rect, Color32 color);
// `rect` must lie inside the target. One colour (a texel already tinted) over every pixel.
void fill(const PixelTarget& target, const PixelRect& rect, Color32 color);
// Texels one to one onto the pixels of `rect`, each tinted. With `under`, the pixels of `rect` are taken to
// be that colour and are not read.
void copy(const PixelTarget& target, const PixelRect& rect, const PixelSource& source, Color32 tint,
          const Color32* under = nullptr);

// Drawing kept in order and done at `run` in bands of rows: a band's pixels stay in the cache while every
// layer over them is drawn, instead of each layer reading and writing the whole target from memory. Sources
// must stay valid until `run`.
class Queue {
public:
    Queue();
    ~Queue();
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;
    void set(const PixelRect& rect, Color32 color) { m_Ops.push_back({Op::Set, rect, color, {}, {}, {}}); }
    void fill(const PixelRect& rect, Color32 color) { m_Ops.push_back({Op::Fill, rect, color, {}, {}, {}}); }
    void copy(const PixelRect& rect, const PixelSource& source, Color32 tint, std::optional<Color32> under) {
        m_Ops.push_back({Op::Copy, rect, tint, source, under.value_or(Color32{}), under.has_value()});
    }
    bool empty() const { return m_Ops.empty(); }
    // Draws everything queued into `target` and empties the queue. Large queues are drawn by up to
    // `kMAX_HELPERS` more threads (kept by the queue between frames), band by band; all have finished when
    // this returns.
    void run(const PixelTarget& target);

private:
    static constexpr int kMAX_HELPERS = 3;
    void runBand(const PixelTarget& target, int y0, int y1) const;
    static int availableCores();

    struct Op {
        enum Kind : std::uint8_t { Set, Fill, Copy } m_Kind;
        PixelRect m_Rect;
        Color32 m_Color;  // of Set and Fill; the tint of Copy
        PixelSource m_Source;
        Color32 m_Under;
        bool m_HasUnder;
    };
    std::vector<Op> m_Ops;
    std::unique_ptr<BandWorkers> m_Workers;
};

}  // namespace engine::gfx::blit
