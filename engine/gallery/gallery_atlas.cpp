/*
 * Draws the gallery's images in code: a 256 x 256 sprite atlas, a gradient picture and a soft dot.
 * paint walks a cell and asks a shade function for the colour of each pixel. Most shades measure a
 * signed distance to a shape's edge, negative inside, and coverage turns it into alpha or a blend
 * weight. While the atlas is built, add paints a cell and records its rectangle in one step, so
 * pixels and sprite data stay matched.
 */
#include "engine/gallery/gallery_atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::gallery {

namespace {

using gfx::Color32;

// Signed distance to a rounded rectangle centred at the origin.
float roundedBox(float x, float y, float halfW, float halfH, float radius) {
    // Shrinks the box by the radius, measures to that smaller box and subtracts the radius again.
    // With half sizes 31 and radius 18, the centre gives -13 - 18 = -31 and the point (31, 0)
    // gives 18 - 18 = 0, on the edge.
    float qx = std::fabs(x) - halfW + radius, qy = std::fabs(y) - halfH + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A ramp one pixel wide across the edge, for anti-aliasing: distance -0.5 gives 1, 0 gives 0.5,
// and 0.5 gives 0.
float coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

Color32 mix(Color32 a, Color32 b, float t) {
    // t must lie in 0..1, or the result may not fit a byte. q - p is computed as int, so falling
    // channels work too.
    auto m = [t](std::uint8_t p, std::uint8_t q) { return static_cast<std::uint8_t>(p + (q - p) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Paints a w x h cell at (x, y) from the texture's top-left; `shade` gets cell-centred coordinates (y down).
void paint(gfx::Texture& t, int x, int y, int w, int h, const std::function<Color32(float, float)>& shade) {
    auto bytes = t.mutableBytes();
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            // Adding 0.5 samples pixel centres: a cell 64 wide runs from -31.5 to 31.5, symmetric
            // around 0.
            Color32 c = shade(i + 0.5f - w / 2.0f, j + 0.5f - h / 2.0f);
            // Rows are packed without padding at four bytes a pixel. The index is not clamped, so
            // the cell must fit inside the texture.
            std::size_t at = (static_cast<std::size_t>(y + j) * t.width() + x + i) * 4;
            bytes[at] = c.r;
            bytes[at + 1] = c.g;
            bytes[at + 2] = c.b;
            bytes[at + 3] = c.a;
        }
    }
}

// A rounded plate with an outline, a vertical gradient inside.
std::function<Color32(float, float)> plate(int w, int h, float radius, Color32 top, Color32 bottom,
                                           Color32 edge) {
    // Captures by value, because the returned function outlives this call's parameters.
    return [=](float x, float y) {
        // Taking 1 off the half sizes leaves a one-pixel margin, so the soft edge is not cut off
        // by the cell.
        float d = roundedBox(x, y, w / 2.0f - 1, h / 2.0f - 1, radius);
        // Moves the ramp 3 pixels inwards: the fill is complete from d = -3.5 and gone at d =
        // -2.5, which leaves an outline about 3 pixels wide.
        float inner = coverage(d + 3);
        Color32 fill = mix(top, bottom, (y + h / 2.0f) / h);
        Color32 c = mix(edge, fill, inner);
        // Multiplies the alpha instead of replacing it, so the panel's 240 stays translucent
        // inside.
        c.a = static_cast<std::uint8_t>(c.a * coverage(d));
        return c;
    };
}

gfx::SpriteRect rect(const char* name, int x, int y, int w, int h, int border = 0) {
    gfx::SpriteRect r;
    r.m_Name = name;
    r.m_X = x;
    r.m_Y = y;
    r.m_Width = w;
    r.m_Height = h;
    r.m_Left = r.m_Right = r.m_Top = r.m_Bottom = border;
    return r;
}

}  // namespace

gfx::AtlasPtr makeGalleryAtlas() {
    auto t = gfx::Texture::create(256, 256);
    std::vector<gfx::SpriteRect> sprites;
    auto add = [&](gfx::SpriteRect r, const std::function<Color32(float, float)>& shade) {
        paint(*t, r.m_X, r.m_Y, r.m_Width, r.m_Height, shade);
        sprites.push_back(r);
    };
    // A plate's border must cover its corner radius plus the one-pixel margin, here 18 + 1 within
    // 20, to keep the curve out of the middle part. Keep this when changing either number.
    add(rect("button", 0, 0, 64, 64, 20),
        plate(64, 64, 18, {255, 150, 120, 255}, {214, 72, 72, 255}, {120, 30, 40, 255}));
    add(rect("button_gray", 64, 0, 64, 64, 20),
        plate(64, 64, 18, {200, 200, 210, 255}, {140, 140, 155, 255}, {70, 70, 85, 255}));
    add(rect("panel", 128, 0, 64, 64, 22),
        plate(64, 64, 20, {250, 246, 236, 240}, {236, 226, 206, 240}, {150, 120, 90, 255}));
    add(rect("field", 192, 0, 64, 64, 14),
        plate(64, 64, 10, {255, 255, 255, 255}, {244, 244, 248, 255}, {110, 110, 130, 255}));
    auto gaugeBg = rect("gauge_bg", 0, 64, 64, 24);
    // Only the sides get borders: with radius 11 and a half height of 12 - 1 = 11, the ends are
    // full half circles and there is no straight part between top and bottom corners.
    gaugeBg.m_Left = gaugeBg.m_Right = 12;
    add(gaugeBg, plate(64, 24, 11, {60, 56, 74, 255}, {84, 80, 100, 255}, {30, 28, 40, 255}));
    auto gaugeFill = rect("gauge_fill", 64, 64, 64, 24);
    gaugeFill.m_Left = gaugeFill.m_Right = 12;
    // Filled sprites stretch as a whole, so the fill is a plain bar without rounded ends.
    add(gaugeFill, [](float x, float y) {
        // Brightest along the middle: the row at |y| = 0.5 gets 237 and the one at 11.5 gets 182,
        // so the value stays within a byte.
        std::uint8_t shade = static_cast<std::uint8_t>(180 + 60 * (1.0f - std::fabs(y) / 12.0f));
        // Rows up to |y| = 8.5 are opaque, 9.5 is half covered and 10.5 is clear.
        float edge = coverage(std::fabs(y) - 9.5f);
        return Color32{static_cast<std::uint8_t>(shade * 0.45f), shade,
                       static_cast<std::uint8_t>(shade * 0.6f), static_cast<std::uint8_t>(255 * edge)};
    });
    add(rect("check_box", 128, 64, 40, 40),
        plate(40, 40, 8, {255, 255, 255, 255}, {230, 230, 236, 255}, {90, 90, 110, 255}));
    add(rect("check_mark", 168, 64, 40, 40), [](float x, float y) {
        // A tick: two strokes as distance to segments.
        auto seg = [](float px, float py, float ax, float ay, float bx, float by) {
            float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
            // Position of the nearest point along the segment, clamped to its ends. The two end
            // points must differ, or this divides by zero.
            float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
            return std::hypot(wx - vx * t, wy - vy * t);
        };
        // The minimum joins both strokes, which share the point (-3, 9). Subtracting 3.5 makes
        // them 7 pixels thick with round ends.
        float d = std::min(seg(x, y, -11, 0, -3, 9), seg(x, y, -3, 9, 12, -10)) - 3.5f;
        return Color32{40, 150, 90, static_cast<std::uint8_t>(255 * coverage(d))};
    });
    add(rect("knob", 208, 64, 40, 40), [](float x, float y) {
        // A radius of 18 in a cell with half size 20 leaves two pixels free around the knob.
        float d = std::hypot(x, y) - 18;
        Color32 c = mix(Color32{90, 60, 140, 255}, Color32{250, 250, 255, 255}, coverage(d + 3));
        c.a = static_cast<std::uint8_t>(255 * coverage(d));
        return c;
    });
    add(rect("dot", 0, 96, 16, 16), [](float x, float y) {
        float r = std::hypot(x, y) / 8.0f;
        return Color32{255, 255, 255, static_cast<std::uint8_t>(255 * std::clamp(1.0f - r, 0.0f, 1.0f))};
    });
    const Color32 iconColors[] = {{240, 90, 90, 255},  {250, 180, 60, 255},  {90, 200, 120, 255},
                                  {80, 150, 240, 255}, {170, 110, 230, 255}, {240, 120, 190, 255}};
    static const char* kICONS[] = {"icon_0", "icon_1", "icon_2", "icon_3", "icon_4", "icon_5"};
    for (int i = 0; i < 6; ++i) {
        Color32 c = iconColors[i];
        // Six cells of 40 starting at x = 16 end exactly at 256, the atlas width, so another icon
        // needs a new row. The row starts at y = 112, where the dot's cell ends.
        add(rect(kICONS[i], 16 + i * 40, 112, 40, 40), [c, i](float x, float y) {
            // The shape repeats every three icons. The factor 0.7071, about 1/sqrt(2), turns |x| +
            // |y| into a true distance to the diamond's sides, which lie 13 pixels from the
            // centre; its tips reach about 18.4, still inside the cell.
            float d = i % 3 == 0   ? std::hypot(x, y) - 17                         // circle
                      : i % 3 == 1 ? (std::fabs(x) + std::fabs(y)) * 0.7071f - 13  // diamond
                                   : roundedBox(x, y, 16, 16, 5);                  // square
            // Blends to white near the edge, giving a rim about 2.5 pixels wide.
            Color32 out = mix(Color32{255, 255, 255, 255}, c, coverage(d + 2.5f));
            out.a = static_cast<std::uint8_t>(255 * coverage(d));
            return out;
        });
    }
    return gfx::Atlas::make("Gallery", t, sprites);
}

gfx::TexturePtr makeGradientTexture(int width, int height) {
    auto t = gfx::Texture::create(width, height);
    paint(*t, 0, 0, width, height, [=](float x, float y) {
        float u = (x + width / 2.0f) / width, v = (y + height / 2.0f) / height;
        // The first two colours blend from left to right; the third comes in downwards and reaches
        // at most 60 percent at the bottom.
        Color32 c = mix(mix(Color32{255, 210, 120, 255}, Color32{120, 180, 255, 255}, u),
                        Color32{200, 90, 200, 255}, v * 0.6f);
        float d = roundedBox(x, y, width / 2.0f - 1, height / 2.0f - 1, 14);
        if (d > -5) {
            c = mix(Color32{255, 255, 255, 255}, c, coverage(d + 8));
        }
        c.a = static_cast<std::uint8_t>(255 * coverage(d));
        return c;
    });
    return t;
}

gfx::TexturePtr makeDotTexture(int size) {
    auto t = gfx::Texture::create(size, size);
    paint(*t, 0, 0, size, size, [=](float x, float y) {
        // r is 1 at the middle of each side and larger in the corners, where the clamp keeps alpha
        // at 0 instead of letting it go negative.
        float r = std::hypot(x, y) / (size / 2.0f);
        return Color32{255, 255, 255, static_cast<std::uint8_t>(255 * std::clamp(1.0f - r, 0.0f, 1.0f))};
    });
    return t;
}

}  // namespace engine::gallery
