/*
 * Plain value types for positions and areas, usable in constant expressions except for intersect
 * and unite. A rectangle stores its lower-left corner and size, and its other edges are computed
 * from them on each call.
 */
#pragma once
// Small 2-D value types of the toolkit: points, sizes and rectangles in virtual units (y up).
#include <algorithm>

namespace engine::ui {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact float comparison, without a tolerance.
    constexpr bool operator==(const Vec2&) const = default;
};

// Axis-aligned rectangle by its lower-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float left() const { return x; }
    constexpr float right() const { return x + width; }
    constexpr float bottom() const { return y; }
    constexpr float top() const { return y + height; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // All four edges count as inside, so a point on the shared edge of two touching rectangles is
    // in both.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool empty() const { return width <= 0.0f || height <= 0.0f; }
    constexpr bool operator==(const Rect&) const = default;

    static constexpr Rect fromCenter(Vec2 c, Vec2 size) {
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
    // Rectangles that do not overlap give size 0, not a negative one: x ranges 0..10 and 20..30
    // give l = 20, r = 10 and width 0, which empty() reports.
    static Rect intersect(const Rect& a, const Rect& b) {
        float l = std::max(a.left(), b.left()), r = std::min(a.right(), b.right());
        float btm = std::max(a.bottom(), b.bottom()), t = std::min(a.top(), b.top());
        return {l, btm, std::max(0.0f, r - l), std::max(0.0f, t - btm)};
    }
    // An empty rectangle still counts with its corner: uniting {0, 0, 0, 0} with {5, 5, 10, 10}
    // gives {0, 0, 15, 15}.
    static Rect unite(const Rect& a, const Rect& b) {
        float l = std::min(a.left(), b.left()), r = std::max(a.right(), b.right());
        float btm = std::min(a.bottom(), b.bottom()), t = std::max(a.top(), b.top());
        return {l, btm, r - l, t - btm};
    }
};

}  // namespace engine::ui
