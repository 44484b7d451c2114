#pragma once
// MaxRects packing (best short side fit) of sprite rectangles into one texture.
#include <optional>
#include <vector>

namespace storypack {

struct PackRect {
    int m_W = 0, m_H = 0;  // sprite size without padding
    int m_X = 0, m_Y = 0;  // placed top-left corner (output)
};

struct PackSettings {
    int m_Padding = 2;
    bool m_PowerOfTwo = false;
    int m_MaxSize = 4096;
};

struct PackResult {
    int m_Width = 0;
    int m_Height = 0;
};

// Places every rectangle (order kept in `rects`); nothing when they do not fit within the maximum size.
std::optional<PackResult> packRects(std::vector<PackRect>& rects, const PackSettings& settings);

}  // namespace storypack
