#pragma once
// What a content pack holds for a coverage run, per episode of the direction sequence: the rows a player can
// be shown (every row but an option's label row), which of them a path from the first row reaches (the
// script player's walk: a choice leads into each option's branch, a branch ends at the next common row, an
// escape row ends the episode), and the options of its choices. Built from the parsed tables and scripts
// alone, so a test gives it a small pack of its own.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/story/vn_story_data.h"
#include "game/tables/table_records.h"

namespace Coverage {

struct OptionModel {
    int SELECT_INDEX = 0;
    int GROUP_CODE = 0;
    int m_QuestionRow = 0;     // the row that asks the choice (0: no row of the script asks it)
    bool m_Reachable = false;  // its question row is reachable
    VNSelectData m_Data;
};

struct EpisodeModel {
    DirectionData m_Direction;
    bool m_Loaded = false;      // the script was found and has rows
    std::vector<int> m_Rows;    // the rows that show, in file order
    std::set<int> m_Reachable;  // of m_Rows, those a path from the first row reaches
    std::vector<OptionModel> m_Options;
    // Conditions of the episode that can never hold in this pack (a story condition naming an episode the
    // sequence lacks, a favor condition above the character's most favor, or of no character), as text.
    std::vector<std::string> m_NeverTrue;
};

struct PackModel {
    std::vector<EpisodeModel> m_Episodes;
    const EpisodeModel* Find(int index) const;
};

using ScriptLoader = std::function<std::optional<std::vector<VNStoryData>>(const DirectionData&)>;

// `maxFavor` gives a character's most favor (0 = no such character).
PackModel BuildModel(const std::vector<DirectionData>& directions, const std::vector<VNSelectData>& selects,
                     const ScriptLoader& loadScript, const std::function<int(int character)>& maxFavor);

// The rows a path from the first row reaches, by the script player's walk. The prologue goes on past its
// success row (`successEnds` false).
std::set<int> ReachableRows(const std::vector<VNStoryData>& rows, const std::vector<VNSelectData>& selects,
                            bool successEnds = true);

// "Favor 2 >= 50", "Story 104", ... for report lines.
std::string DescribeCondition(const IfData& condition);

}  // namespace Coverage
