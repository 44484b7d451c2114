#pragma once
// The story as graphs: the direction sequence (episodes, their scene numbers and conditions, the scene chain
// that clearing an episode walks, critical results and endings) and, per episode, its rows as runs with
// their choice groups and option rows.
#include <map>
#include <string>

#include "engine/json/json.h"
#include "tools/storypack/graph_dot.h"

namespace storypack {

// `scripts`: the rows of each episode's script by DIRECTION_FILE (an absent file gives no critical results).
DotGraph storyLineGraph(const engine::json::Value& directions,
                        const std::map<std::string, engine::json::Value>& scripts);

// `select`: the whole choice table; only the groups the script opens are drawn.
DotGraph episodeGraph(const std::string& file, const engine::json::Value& rows,
                      const engine::json::Value& select);

// Node ids of the story line: "ep_<INDEX>".
std::string episodeNodeId(long long index);

}  // namespace storypack
