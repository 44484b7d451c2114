/*
 * Expresses each pivot as a fraction of the widget's size, with y growing upward, and derives
 * rectangles and position shifts from it.
 */
#include "engine/ui/pivot.h"

namespace engine::ui {

Vec2 pivotFraction(Pivot pivot) {
    switch (pivot) {
        case Pivot::TopLeft:
            return {0.0f, 1.0f};
        case Pivot::Top:
            return {0.5f, 1.0f};
        case Pivot::TopRight:
            return {1.0f, 1.0f};
        case Pivot::Left:
            return {0.0f, 0.5f};
        case Pivot::Center:
            return {0.5f, 0.5f};
        case Pivot::Right:
            return {1.0f, 0.5f};
        case Pivot::BottomLeft:
            return {0.0f, 0.0f};
        case Pivot::Bottom:
            return {0.5f, 0.0f};
        case Pivot::BottomRight:
            return {1.0f, 0.0f};
    }
    // Reached only by a value outside the enum, which counts as centred.
    return {0.5f, 0.5f};
}

Rect localRect(Pivot pivot, Vec2 size) {
    Vec2 f = pivotFraction(pivot);
    return {-f.x * size.x, -f.y * size.y, size.x, size.y};
}

// The shift is the distance between the two pivots in scaled units: from Left to Right at width
// 100 and scale 2, x grows by 200.
Vec2 positionKeepingRect(Vec2 position, Vec2 size, Vec2 scale, Pivot from, Pivot to) {
    Vec2 a = pivotFraction(from), b = pivotFraction(to);
    return {position.x + (b.x - a.x) * size.x * scale.x, position.y + (b.y - a.y) * size.y * scale.y};
}

}  // namespace engine::ui
