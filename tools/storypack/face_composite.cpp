/*
 * Blends a face picture into a body picture in place; with y at 0 the face's middle sits near the
 * body's top edge.
 */
#include "tools/storypack/face_composite.h"

#include <cmath>

namespace storypack {

void compositeFace(Image& body, const Image& face, int x, int y) {
    const int W = body.m_Width, H = body.m_Height, w = face.m_Width, h = face.m_Height;
    // Rows counted from the bottom, as the game's pixel arrays are.
    const int cx = static_cast<int>(std::ceil((W - w) / 2.0));
    // With H = 200 and h = 50 this gives 175, so at y = 0 face rows 175 to 199 land on the body
    // and the 25 above are dropped.
    const int cy = static_cast<int>(std::ceil(H - h / 2.0));
    const int r = (H + h) % 2;
    for (int i = 0; i < w; ++i) {
        int col = cx + x + i;
        if (col < 0 || col >= W)
            continue;
        for (int j = 0; j < h; ++j) {
            int row = cy + r + y + j;
            if (row < 0 || row >= H)
                continue;
            std::uint8_t* m = body.at(col, H - 1 - row);
            const std::uint8_t* a = face.at(i, h - 1 - j);
            // An empty body pixel takes the face pixel whole. Elsewhere the face alpha weights the
            // mix: 100 under 200 at alpha 51 gives 120.
            if (m[3] == 0) {
                for (int c = 0; c < 4; ++c)
                    m[c] = a[c];
            } else if (a[3] != 0) {
                double t = a[3] / 255.0;
                for (int c = 0; c < 3; ++c)
                    m[c] = static_cast<std::uint8_t>(std::lround(m[c] + (a[c] - m[c]) * t));
                double alpha = m[3] + (a[3] - m[3]) * t;
                m[3] = alpha != 0 ? 255 : 0;
            }
        }
    }
}

}  // namespace storypack
