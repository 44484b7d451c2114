#pragma once
// Cell positions of a grid: children laid out in rows (or columns) of fixed cells from the grid's origin.
#include <cstdint>
#include <vector>

#include "engine/ui/geometry.h"

namespace engine::ui {

enum class GridArrangement : uint8_t { Horizontal, Vertical };  // fill rows first / columns first
enum class GridAlign : uint8_t { Start, Center, End };          // where a short last row sits

struct GridSettings {
    GridArrangement m_Arrangement = GridArrangement::Horizontal;
    int m_MaxPerLine = 0;  // cells per row (Horizontal) or per column (Vertical); 0: one line
    float m_CellWidth = 100.0f;
    float m_CellHeight = 100.0f;
    GridAlign m_Align = GridAlign::Start;
};

// Local positions of `count` cell centres. Rows go right then down, columns go down then right. Start: each
// line begins at the origin; Center: each line is centred on it; End: each line ends at it.
std::vector<Vec2> gridCellPositions(const GridSettings& settings, int count);

}  // namespace engine::ui
