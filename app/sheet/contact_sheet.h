#pragma once
// A contact sheet of a run's screenshots: one PNG with every picture scaled into a grid, each labelled under
// it, and a title over the grid. Drawn with the engine's own draw list, fonts and offscreen renderer.
#include <string>
#include <vector>

namespace sheet {

struct Shot {
    std::string m_Path;
    std::string m_Label;
};

struct SheetLayout {
    int m_Columns = 6;
    int m_CellWidth = 216;  // 720 x 1280 pictures at 0.3
    int m_CellHeight = 384;
    int m_LabelHeight = 46;
    int m_Gap = 12;
    int m_TitleHeight = 56;
};

// Writes the sheet to `out`; false with the reason in `error` (no pictures, a picture unreadable, no output).
bool WriteContactSheet(const std::vector<Shot>& shots, const std::string& title, const std::string& out,
                       std::string& error, const SheetLayout& layout = {});

// Reads "path<TAB>label" lines (a line without a tab is a path, labelled with its file name).
std::vector<Shot> ReadShotList(const std::string& file, std::string& error);

}  // namespace sheet
