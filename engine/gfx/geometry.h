#pragma once
// Plain 2-D geometry of the draw list: points, rectangles, affine transforms from 3-D object transforms.
// Positions are in virtual units (the UI root's 720 x 1280 pixels), origin at the centre, y up.
#include <cmath>

namespace engine::gfx {

struct Point {
    float m_X = 0, m_Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Axis-aligned rectangle by its lower-left corner and size (y up).
struct Rect {
    float m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;

    static Rect fromCenter(float cx, float cy, float w, float h) { return {cx - w / 2, cy - h / 2, w, h}; }
    float right() const { return m_X + m_Width; }
    float top() const { return m_Y + m_Height; }
    bool contains(Point p) const {
        return p.m_X >= m_X && p.m_X <= right() && p.m_Y >= m_Y && p.m_Y <= top();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float m_A = 1, m_B = 0, m_C = 0, m_D = 1, m_Tx = 0, m_Ty = 0;

    Point apply(Point p) const {
        return {m_A * p.m_X + m_C * p.m_Y + m_Tx, m_B * p.m_X + m_D * p.m_Y + m_Ty};
    }
    // (this * o) applies o first.
    Affine2D operator*(const Affine2D& o) const {
        return {m_A * o.m_A + m_C * o.m_B,          m_B * o.m_A + m_D * o.m_B,
                m_A * o.m_C + m_C * o.m_D,          m_B * o.m_C + m_D * o.m_D,
                m_A * o.m_Tx + m_C * o.m_Ty + m_Tx, m_B * o.m_Tx + m_D * o.m_Ty + m_Ty};
    }
    bool isAxisAligned() const { return std::fabs(m_B) < 1e-6f && std::fabs(m_C) < 1e-6f; }

    static Affine2D translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2D scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    // Orthographic projection onto the screen plane of position * rotation(quaternion) * scale. A rotation
    // about the vertical axis squashes x by its cosine and mirrors past 90 degrees; nothing is culled.
    static Affine2D fromTransform(float px, float py, float qx, float qy, float qz, float qw, float sx,
                                  float sy) {
        // Rows 0 and 1 of the rotation matrix, columns x and y.
        float r00 = 1 - 2 * (qy * qy + qz * qz), r01 = 2 * (qx * qy - qz * qw);
        float r10 = 2 * (qx * qy + qz * qw), r11 = 1 - 2 * (qx * qx + qz * qz);
        return {r00 * sx, r10 * sx, r01 * sy, r11 * sy, px, py};
    }
    // From a column-major 4 x 4 matrix (m[col * 4 + row]); z is dropped.
    static Affine2D fromMatrix4(const float* m) { return {m[0], m[1], m[4], m[5], m[12], m[13]}; }
};

}  // namespace engine::gfx
