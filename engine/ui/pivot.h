#pragma once
// The nine pivots of a widget and the arithmetic around them.
#include <cstdint>

#include "engine/ui/geometry.h"

namespace engine::ui {

enum class Pivot : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Where the pivot sits in the widget as fractions of its size, (0, 0) = bottom-left, (1, 1) = top-right.
Vec2 pivotFraction(Pivot pivot);

// The widget's rectangle in its own local space when its pivot sits at the origin.
Rect localRect(Pivot pivot, Vec2 size);

// The local position that keeps the widget's rectangle where it is when its pivot changes from `from` to
// `to`. `scale` is the widget's local scale (its rectangle is scaled around the pivot).
Vec2 positionKeepingRect(Vec2 position, Vec2 size, Vec2 scale, Pivot from, Pivot to);

}  // namespace engine::ui
