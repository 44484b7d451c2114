/*
 * Finds positions for sprites in a texture that is as small as a simple search allows. packRects
 * sorts the sprites, guesses a starting size from their total area and tries to place them all;
 * when one does not fit, it enlarges the texture and starts again. Each try uses a new MaxRects,
 * which keeps a list of free rectangles and cuts them up as sprites are placed. Padding is added
 * and removed around that class, which knows only plain sizes.
 */
#include "tools/storypack/atlas_packer.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace storypack {

namespace {

// The right and bottom edges are exclusive. A rectangle that touches the border from inside counts
// as contained, and two equal ones contain each other.
struct Rect {
    int x, y, w, h;
    bool contains(const Rect& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
};

class MaxRects {
public:
    MaxRects(int w, int h) { m_Free.push_back({0, 0, w, h}); }

    // Picks the free rectangle where the smaller leftover is least, with the larger leftover
    // deciding ties. For 50 x 50, a free 60 x 100 leaves 10 and 50, a free 55 x 80 leaves 5 and
    // 30, so the second wins. Sprites are not rotated.
    std::optional<Rect> insert(int w, int h) {
        int bestShort = INT_MAX, bestLong = INT_MAX;
        std::optional<Rect> best;
        for (const Rect& f : m_Free) {
            if (f.w < w || f.h < h)
                continue;
            int leftW = f.w - w, leftH = f.h - h;
            int shortSide = std::min(leftW, leftH), longSide = std::max(leftW, leftH);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                best = Rect{f.x, f.y, w, h};
                bestShort = shortSide;
                bestLong = longSide;
            }
        }
        if (best)
            place(*best);
        return best;
    }

private:
    // Free rectangles may overlap, so all that touch the used area must be cut, not just the
    // chosen one. Placing 30 x 20 in the corner of 100 x 100 leaves a right part of 70 x 100 and a
    // lower part of 100 x 80, which share a corner.
    void place(const Rect& used) {
        std::vector<Rect> next;
        for (const Rect& f : m_Free) {
            if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h ||
                used.y + used.h <= f.y) {
                next.push_back(f);
                continue;
            }
            if (used.x > f.x)
                next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w)
                next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y)
                next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h)
                next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        m_Free.clear();
        for (std::size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (std::size_t j = 0; j < next.size() && !inside; ++j) {
                // Drops rectangles that lie inside another. Of two equal ones the first stays:
                // without the j > i test both would go and free space would be lost.
                if (i != j && next[j].contains(next[i]) && !(next[i].contains(next[j]) && j > i))
                    inside = true;
            }
            if (!inside)
                m_Free.push_back(next[i]);
        }
    }

    std::vector<Rect> m_Free;
};

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

bool tryPack(std::vector<PackRect>& rects, const std::vector<std::size_t>& order, int w, int h, int pad) {
    // The packing area excludes the outer padding; each sprite reserves its padding on the right and bottom.
    MaxRects packer(w - pad, h - pad);
    for (std::size_t i : order) {
        auto r = packer.insert(rects[i].m_W + pad, rects[i].m_H + pad);
        if (!r)
            return false;
        // Shifts past the outer padding. A sprite 100 wide with padding 2 in a width of 104
        // reserves 102 of the 102 available, lands at x = 2 and ends at 102, with 2 left over.
        rects[i].m_X = r->x + pad;
        rects[i].m_Y = r->y + pad;
    }
    return true;
}

}  // namespace

std::optional<PackResult> packRects(std::vector<PackRect>& rects, const PackSettings& s) {
    const int pad = std::max(0, s.m_Padding);
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    // Sprites with the longest side go first, since they are hardest to place later; area decides
    // ties. The stable sort keeps equal sprites in input order, so the same input gives the same
    // atlas.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        int ma = std::max(rects[a].m_W, rects[a].m_H), mb = std::max(rects[b].m_W, rects[b].m_H);
        if (ma != mb)
            return ma > mb;
        return rects[a].m_W * rects[a].m_H > rects[b].m_W * rects[b].m_H;
    });
    long long area = 0;
    int minW = 1, minH = 1;
    for (const auto& r : rects) {
        area += static_cast<long long>(r.m_W + pad) * (r.m_H + pad);
        minW = std::max(minW, r.m_W + 2 * pad);
        minH = std::max(minH, r.m_H + 2 * pad);
    }
    // A sprite that exceeds the limit with its padding can't be helped by growing, so no try is
    // made.
    if (minW > s.m_MaxSize || minH > s.m_MaxSize)
        return std::nullopt;
    int side = 16;
    while (static_cast<long long>(side) * side < area)
        side <<= 1;
    // Starts low on purpose. A single 200 x 70 with padding 2 has an area of 14544, so side is
    // 128; the minimums then raise the start to 204 x 74, which fits at once.
    int w = std::max(minW, side / 2), h = std::max(minH, side / 2);
    if (s.m_PowerOfTwo) {
        w = nextPowerOfTwo(w);
        h = nextPowerOfTwo(h);
    }
    for (int attempt = 0; attempt < 64; ++attempt) {
        if (w <= s.m_MaxSize && h <= s.m_MaxSize && tryPack(rects, order, w, h, pad)) {
            if (!s.m_PowerOfTwo) {  // crop to what is used
                // The crop never goes below the space the largest sprite needs; an empty list ends
                // as 1 x 1.
                int usedW = minW, usedH = minH;
                for (const auto& r : rects) {
                    usedW = std::max(usedW, r.m_X + r.m_W + pad);
                    usedH = std::max(usedH, r.m_Y + r.m_H + pad);
                }
                w = usedW;
                h = usedH;
            }
            return PackResult{w, h};
        }
        if (w >= s.m_MaxSize && h >= s.m_MaxSize)
            break;
        int grow = s.m_PowerOfTwo ? 2 : 0;
        // Grows the shorter side, or the other one once that has reached the limit. Without powers
        // of two the step is a quarter, at least 16: 200 becomes 250 and 40 becomes 56.
        if ((w <= h && w < s.m_MaxSize) || h >= s.m_MaxSize) {
            w = grow ? w * 2 : std::min(s.m_MaxSize, w + std::max(16, w / 4));
        } else {
            h = grow ? h * 2 : std::min(s.m_MaxSize, h + std::max(16, h / 4));
        }
        w = std::min(w, s.m_MaxSize);
        h = std::min(h, s.m_MaxSize);
    }
    return std::nullopt;
}

}  // namespace storypack
