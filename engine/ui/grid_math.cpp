/*
 * Computes grid positions from settings and a count alone, without touching objects; a count of
 * zero or less gives an empty list.
 */
#include "engine/ui/grid_math.h"

#include <algorithm>

namespace engine::ui {

std::vector<Vec2> gridCellPositions(const GridSettings& s, int count) {
    std::vector<Vec2> out;
    if (count <= 0)
        return out;
    out.reserve(static_cast<size_t>(count));
    int perLine = s.m_MaxPerLine > 0 ? s.m_MaxPerLine : count;
    bool rows = s.m_Arrangement == GridArrangement::Horizontal;
    float step = rows ? s.m_CellWidth : s.m_CellHeight;
    for (int i = 0; i < count; ++i) {
        int line = i / perLine, index = i % perLine;
        int inLine = std::min(perLine, count - line * perLine);
        float used = static_cast<float>(inLine - 1) * step;
        float shift = 0.0f;
        // Three cells 100 wide span 200 between outer centres, so the shift is -100 and they land
        // at -100, 0 and 100.
        if (s.m_Align == GridAlign::Center)
            shift = -used * 0.5f;
        if (s.m_Align == GridAlign::End)
            shift = -used;
        float along = static_cast<float>(index) * step + shift;
        float across = static_cast<float>(line);
        out.push_back(rows ? Vec2{along, -across * s.m_CellHeight} : Vec2{across * s.m_CellWidth, -along});
    }
    return out;
}

}  // namespace engine::ui
