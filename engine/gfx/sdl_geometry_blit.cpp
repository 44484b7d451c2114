/*
 * Writes rectangles of colour or texels into RGBA32 memory, at once through set, fill and copy or
 * deferred through a Queue. Queue::run cuts the queued rows into bands, and runBand replays the
 * whole queue for one band, ending in the same three functions. Blending has a four-pixel SSE2
 * form and a one-pixel form that must give equal bytes, since one row can pass through both.
 * Nothing here checks rectangles against the target's size.
 */
#include "engine/gfx/sdl_geometry_blit.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/gfx/band_workers.h"

namespace engine::gfx::blit {

namespace {

// x / 255 rounded to the nearest integer, exact for x in 0..255 * 255.
inline unsigned div255(unsigned x) {
    // Adding 128 rounds instead of truncating, and adding x >> 8 makes up for dividing by 256. For
    // x = 38300 the steps are 38428, then 38428 + 150 = 38578, then 150.
    x += 128u;
    return (x + (x >> 8)) >> 8;
}

// Colour (r, g, b) at alpha a over the pixel d: each channel moves toward the colour by a, and the alpha
// channel toward opaque (the colour of the alpha channel taken as 255).
inline void over(std::uint8_t* d, unsigned r, unsigned g, unsigned b, unsigned a) {
    // The weights a and keep sum to 255, so no sum leaves div255's exact range. With r = 200, a =
    // 128 and d[0] = 100 it is 25600 + 12700 = 38300, and red becomes 150.
    const unsigned keep = 255u - a;
    d[0] = static_cast<std::uint8_t>(div255(r * a + d[0] * keep));
    d[1] = static_cast<std::uint8_t>(div255(g * a + d[1] * keep));
    d[2] = static_cast<std::uint8_t>(div255(b * a + d[2] * keep));
    d[3] = static_cast<std::uint8_t>(div255(255u * a + d[3] * keep));
}

inline void overTinted(std::uint8_t* d, const std::uint8_t* s, Color32 tint) {
    const unsigned a = div255(s[3] * tint.a);
    if (a != 0) {
        over(d, div255(s[0] * tint.r), div255(s[1] * tint.g), div255(s[2] * tint.b), a);
    }
}

#if defined(__SSE2__)
// Four pixels at once, the same arithmetic as `over` in 16-bit lanes (R G B A R G B A per register).
inline __m128i div255x8(__m128i x) {
    // The largest input, 65025, reaches 65407 after both additions, so the unsigned 16-bit lanes
    // do not wrap.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// `s` in 16-bit lanes, already tinted; its alpha lanes are replaced by 255 after their value is taken.
inline __m128i overPairs(__m128i s, __m128i d) {
    // Copies each pixel's alpha into all four of its lanes. This must come before the OR below,
    // which overwrites the alpha lanes.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    s = _mm_or_si128(s, _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    return div255x8(_mm_add_epi16(_mm_mullo_epi16(s, alpha), _mm_mullo_epi16(d, keep)));
}

inline __m128i over4(__m128i src, __m128i dst, bool tinted, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sLo = _mm_unpacklo_epi8(src, zero), sHi = _mm_unpackhi_epi8(src, zero);
    if (tinted) {
        sLo = div255x8(_mm_mullo_epi16(sLo, tint));
        sHi = div255x8(_mm_mullo_epi16(sHi, tint));
    }
    const __m128i lo = overPairs(sLo, _mm_unpacklo_epi8(dst, zero));
    const __m128i hi = overPairs(sHi, _mm_unpackhi_epi8(dst, zero));
    return _mm_packus_epi16(lo, hi);
}
#endif

}  // namespace

void set(const PixelTarget& target, const PixelRect& rect, Color32 color) {
    const std::uint8_t pixel[4] = {color.r, color.g, color.b, color.a};
    for (int y = 0; y < rect.m_Height; ++y) {
        std::uint8_t* d = target.m_Pixels + static_cast<std::ptrdiff_t>(rect.m_Y + y) * target.m_Pitch +
                          static_cast<std::ptrdiff_t>(rect.m_X) * 4;
        for (int x = 0; x < rect.m_Width; ++x) {
            std::memcpy(d + x * 4, pixel, 4);
        }
    }
}

void fill(const PixelTarget& target, const PixelRect& rect, Color32 color) {
    if (color.a == 0 || rect.m_Width <= 0 || rect.m_Height <= 0) {
        return;
    }
    // At full alpha the blend would yield the colour itself, so plain writes give the same bytes
    // without reading the target.
    if (color.a == 255) {
        set(target, rect, color);
        return;
    }
    const std::uint8_t pixel[4] = {color.r, color.g, color.b, color.a};
    std::uint32_t packed = 0;
    std::memcpy(&packed, pixel, 4);
    for (int y = 0; y < rect.m_Height; ++y) {
        std::uint8_t* d = target.m_Pixels + static_cast<std::ptrdiff_t>(rect.m_Y + y) * target.m_Pitch +
                          static_cast<std::ptrdiff_t>(rect.m_X) * 4;
        int x = 0;
#if defined(__SSE2__)
        const __m128i source = _mm_set1_epi32(static_cast<int>(packed));
        // A width of 10 takes two blocks of four and leaves x at 8 for the loop below, so no write
        // passes the rectangle's right edge. `source` also fills the tint parameter, which is
        // ignored while tinted is false.
        for (; x + 4 <= rect.m_Width; x += 4) {
            __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x * 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), over4(source, dst, false, source));
        }
#endif
        for (; x < rect.m_Width; ++x) {
            over(d + x * 4, color.r, color.g, color.b, color.a);
        }
    }
}

void copy(const PixelTarget& target, const PixelRect& rect, const PixelSource& source, Color32 tint,
          const Color32* under) {
    if (tint.a == 0 || rect.m_Width <= 0 || rect.m_Height <= 0) {
        return;
    }
    const bool tinted = !(tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255);
#if defined(__SSE2__)
    const __m128i tint16 = _mm_set_epi16(tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    std::uint32_t underPacked = 0;
    if (under) {
        std::memcpy(&underPacked, under, 4);
    }
    const __m128i underPixels = _mm_set1_epi32(static_cast<int>(underPacked));
#endif
    const int width = rect.m_Width;
    for (int y = 0; y < rect.m_Height; ++y) {
        std::uint8_t* d = target.m_Pixels + static_cast<std::ptrdiff_t>(rect.m_Y + y) * target.m_Pitch +
                          static_cast<std::ptrdiff_t>(rect.m_X) * 4;
        const std::uint8_t* s = source.m_Pixels + static_cast<std::ptrdiff_t>(y) * source.m_Pitch;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= width; x += 4) {
            const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
            if (!tinted) {
                // Runs of opaque or clear texels, most of a picture, are copied or skipped as they are.
                const int mask =
                    _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alphaBytes), alphaBytes));
                // The mask has one bit per byte, so 0xFFFF means all four texels are opaque; a
                // single other one sends the block on.
                if (mask == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), src);
                    continue;
                }
                // Clear texels can be skipped only without `under`: with it the pixels must still
                // receive that colour, which the blend below writes.
                if (!under && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alphaBytes),
                                                                _mm_setzero_si128())) == 0xFFFF) {
                    continue;
                }
            }
            const __m128i dst =
                under ? underPixels : _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x * 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), over4(src, dst, tinted, tint16));
        }
#endif
        for (; x < width; ++x) {
            const std::uint8_t* t = s + x * 4;
            std::uint8_t* p = d + x * 4;
            if (under) {
                std::memcpy(p, under, 4);
            }
            if (!tinted) {
                if (t[3] == 255) {
                    std::memcpy(p, t, 4);
                } else if (t[3] != 0) {
                    over(p, t[0], t[1], t[2], t[3]);
                }
            } else {
                overTinted(p, t, tint);
            }
        }
    }
}

void Queue::runBand(const PixelTarget& target, int y0, int y1) const {
    for (const Op& op : m_Ops) {
        // Clipping an operation to the band also moves its first texel row: one at y 10 with
        // height 20, in the band 16 to 32, keeps rows 16 to 29 and starts its source 6 rows down.
        // Queue order is kept, so later operations cover earlier ones.
        const int from = std::max(y0, op.m_Rect.m_Y), to = std::min(y1, op.m_Rect.m_Y + op.m_Rect.m_Height);
        if (from >= to) {
            continue;
        }
        const PixelRect part{op.m_Rect.m_X, from, op.m_Rect.m_Width, to - from};
        switch (op.m_Kind) {
            case Op::Set:
                blit::set(target, part, op.m_Color);
                break;
            case Op::Fill:
                blit::fill(target, part, op.m_Color);
                break;
            case Op::Copy: {
                const PixelSource source{
                    op.m_Source.m_Pixels +
                        static_cast<std::ptrdiff_t>(from - op.m_Rect.m_Y) * op.m_Source.m_Pitch,
                    op.m_Source.m_Pitch};
                blit::copy(target, part, source, op.m_Color, op.m_HasUnder ? &op.m_Under : nullptr);
                break;
            }
        }
    }
}

// Defined here, where BandWorkers is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
Queue::Queue() = default;
Queue::~Queue() = default;

void Queue::run(const PixelTarget& target) {
    if (m_Ops.empty()) {
        return;
    }
    int top = m_Ops.front().m_Rect.m_Y, bottom = top;
    std::int64_t area = 0;
    for (const Op& op : m_Ops) {
        top = std::min(top, op.m_Rect.m_Y);
        bottom = std::max(bottom, op.m_Rect.m_Y + op.m_Rect.m_Height);
        area += static_cast<std::int64_t>(op.m_Rect.m_Width) * op.m_Rect.m_Height;
    }
    // About 128 KiB of target per band: it stays in a core's cache through every layer.
    constexpr int kBAND_BYTES = 128 << 10;
    // A pitch of 5120 bytes (1280 pixels) gives 131072 / 5120 = 25 rows. Above a pitch of 16384
    // the minimum of 8 rows takes over.
    const int band = std::max(8, kBAND_BYTES / std::max(1, target.m_Pitch));
    // Rounded up so that a short last band is still drawn: 720 rows in bands of 25 make 29.
    const int bands = (bottom - top + band - 1) / band;
    // Bands share no pixels: a frame of a few screens' worth of pixels is split over the cores this process
    // may run on (the copies wait on memory more than on arithmetic). Small queues stay on this thread.
    constexpr std::int64_t kPIXELS_PER_HELPER = 512 * 1024;
    // The calling thread draws too, hence the minus one on cores and bands. Three full 1280 x 720
    // layers are 2764800 pixels, which allows 5 helpers by area, cut to 3 by the cap. With no rows
    // to draw the result is -1, handled like 0.
    const int helpers = static_cast<int>(
        std::min<std::int64_t>({area / kPIXELS_PER_HELPER, availableCores() - 1, bands - 1, kMAX_HELPERS}));
    std::atomic<int> next{0};
    auto work = [&] {
        // The shared counter hands each band to exactly one thread, and a thread that finishes
        // early takes the next one. The lambda refers to locals of run, so helpers must be done
        // with it before run returns.
        for (int i = next++; i < bands; i = next++) {
            const int y0 = top + i * band;
            runBand(target, y0, std::min(bottom, y0 + band));
        }
    };
    if (helpers > 0 && !m_Workers) {
        m_Workers = std::make_unique<BandWorkers>();
    }
    if (helpers > 0) {
        m_Workers->runTogether(helpers, work);
    } else {
        work();
    }
    m_Ops.clear();
}

int Queue::availableCores() {
    // Worked out once per process, so a later change of affinity is not noticed. The affinity mask
    // comes first because the process may be allowed fewer cores than the machine has.
    static const int cores = [] {
#if defined(__linux__)
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof(set), &set) == 0) {
            return std::max(1, CPU_COUNT(&set));
        }
#endif
        return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }();
    return cores;
}

}  // namespace engine::gfx::blit
