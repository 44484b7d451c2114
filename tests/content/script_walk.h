#pragma once
// Walks an episode script the way the script player moves through it: row n -> n + 1, a choice follows
// each option's label row into its branch, a branch ends at the first row of another branch number and play
// steps over rows until the next common row, an ESCAPE row ends the episode (in the Prologue an ESCAPE 1
// row is only a marker and play goes on).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace content_test {

struct FavorGain {
    std::map<int, int> m_ByCharacter;  // character -> favor from the options chosen on one path
    std::vector<int> m_Options;        // SELECT_INDEX of the options chosen, in order
};

struct WalkResult {
    std::set<int> m_Played;             // rows shown
    std::set<int> m_Labels;             // label rows offered as option buttons
    std::vector<FavorGain> m_Paths;     // one per distinct sequence of choices, each ending the episode
    std::vector<std::string> m_Errors;  // broken choices (missing group, label or row)
};

WalkResult walkEpisode(const std::map<int, engine::json::Value>& rows,
                       const std::map<int, std::vector<engine::json::Value>>& choices, bool isPrologue);

}  // namespace content_test
