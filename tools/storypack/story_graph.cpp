/*
 * Builds two kinds of DotGraph from parsed JSON tables. storyLineGraph first makes a node per
 * direction, then joins directions by scene number, and last ties replays to the episodes they
 * need. episodeGraph collects the groups and option rows, cuts the remaining rows into runs, and
 * then draws the runs with their exits. Both read fields through member, intOf and textOf, so
 * absent or wrongly typed data turns into 0 or empty text instead of an error. The pointers they
 * keep lead into the caller's JSON, which must stay unchanged during the call.
 */
#include "tools/storypack/story_graph.h"

#include <algorithm>
#include <set>
#include <vector>

namespace storypack {

using engine::json::Value;

namespace {

// TYPE 1, "Main" in typeName, has no constant because it takes the default everywhere: a white box
// that moves the story.
constexpr long long kTYPE_PROLOGUE = 0, kTYPE_CRITICAL = 2, kTYPE_GIFT = 3, kTYPE_ENDING = 4,
                    kTYPE_SPECIAL = 5, kTYPE_MEMORY = 6, kTYPE_HIDDEN = 7;
constexpr long long kNEED_FAVOR = 1, kNEED_CLOTHES = 2, kNEED_STORY = 3, kNEED_CHARACTER = 4;
constexpr long long kESCAPE_SUCCESS = 1, kESCAPE_FAILURE = 2;
constexpr std::size_t kEXCERPT = 36;

// Returns a reference in every case, to a shared empty value when the key is absent or `obj` is no
// object. Lookups can therefore be nested: the GROUP_CODE of a row without SELECT reads as 0. The
// reference must not outlive `obj`.
const Value& member(const Value& obj, const char* key) {
    static const Value kNONE;
    if (!obj.is_object())
        return kNONE;
    auto it = obj.find(key);
    return it == obj.end() ? kNONE : *it;
}

// An absent key, a text such as "5" and a real 0 all give 0. Callers rely on this by treating 0 as
// "none" for groups, items and escapes.
long long intOf(const Value& obj, const char* key) {
    const Value& v = member(obj, key);
    return v.is_number_integer() ? v.get<long long>() : 0;
}

std::string textOf(const Value& obj, const char* key) {
    const Value& v = member(obj, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

std::string typeName(long long type) {
    static const char* kNAMES[] = {"Prologue", "Main",    "Critical", "Gift",
                                   "Ending",   "Special", "Memory",   "Hidden"};
    // The bound 8 must match the number of names above; a TYPE of 8 gives "type 8".
    return type >= 0 && type < 8 ? kNAMES[type] : "type " + std::to_string(type);
}

// NEED_QTY matters only for favor: type 1, index 3, quantity 20 reads "favor of character 3 >=
// 20". An unknown type 9 with index 4 reads "condition 9 4".
std::string conditionText(const Value& c) {
    long long kind = intOf(c, "NEED_TYPE"), index = intOf(c, "NEED_INDEX"), qty = intOf(c, "NEED_QTY");
    std::string i = std::to_string(index);
    switch (kind) {
        case kNEED_FAVOR:
            return "favor of character " + i + " >= " + std::to_string(qty);
        case kNEED_CLOTHES:
            return "wears costume " + i;
        case kNEED_STORY:
            return "cleared episode " + i;
        case kNEED_CHARACTER:
            return "with character " + i;
        default:
            return "condition " + std::to_string(kind) + " " + i;
    }
}

std::string conditionsText(const Value& entry) {
    std::string out;
    const Value& conditions = member(entry, "IF");
    if (!conditions.is_array())
        return out;
    for (const Value& c : conditions)
        out += (out.empty() ? "" : "\n") + conditionText(c);
    return out;
}

// The first characters of a line, whole UTF-8 characters only, markup tags dropped.
std::string excerpt(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            std::size_t close = text.find(']', i);
            // A tag has at most 8 characters between its brackets: "[/color]" has its close 7
            // places on and is dropped. Longer bracketed text, or a "[" without a close, stays as
            // part of the line.
            if (close != std::string::npos && close - i <= 9) {
                i = close;
                continue;
            }
        }
        plain += text[i];
    }
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < plain.size(); ++characters) {
        // Tested before a character is added, so a text of exactly 36 characters gets no ellipsis
        // and one of 37 does.
        if (characters == kEXCERPT)
            return out + "…";
        // The lead byte tells the length of the UTF-8 sequence, so a cut cannot fall inside a
        // character. If the text ends in the middle of a sequence, append takes just the bytes
        // that are left.
        std::size_t length = 1;
        unsigned char lead = static_cast<unsigned char>(plain[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        out.append(plain, i, length);
        i += length;
    }
    return out;
}

std::string lineOf(const Value& row) {
    const Value& script = member(row, "SCRIPT");
    std::string text = textOf(script, "ENGLISH");
    return excerpt(text.empty() ? textOf(script, "KOREAN") : text);
}

// Orders rows by INDEX whatever their order in the array. On a duplicate INDEX the first row wins,
// since emplace does not overwrite; rows without an INDEX all compete for key 0. The map points
// into `rows`.
std::map<long long, const Value*> rowsByIndex(const Value& rows) {
    std::map<long long, const Value*> out;
    if (!rows.is_array())
        return out;
    for (const Value& row : rows)
        out.emplace(intOf(row, "INDEX"), &row);
    return out;
}

// "success at row 40, failure at row 42" for the escape rows of a script.
std::string criticalResults(const Value& rows) {
    std::string out;
    for (const auto& [index, row] : rowsByIndex(rows)) {
        long long escape = intOf(*row, "ESCAPE");
        if (escape != kESCAPE_SUCCESS && escape != kESCAPE_FAILURE)
            continue;
        out += (out.empty() ? "" : ", ") + std::string(escape == kESCAPE_SUCCESS ? "success" : "failure") +
               " at row " + std::to_string(index);
    }
    return out;
}

std::string fillOf(long long type) {
    switch (type) {
        case kTYPE_PROLOGUE:
            return "#dfe7fd";
        case kTYPE_CRITICAL:
            return "#ffe3c2";
        case kTYPE_ENDING:
            return "#d8f3dc";
        case kTYPE_HIDDEN:
            return "#c7b8ea";
        case kTYPE_SPECIAL:
            return "#fde2e4";
        case kTYPE_GIFT:
        case kTYPE_MEMORY:
            return "#eeeeee";
        default:
            return "#ffffff";
    }
}

std::string shapeOf(long long type) {
    switch (type) {
        case kTYPE_CRITICAL:
            return "hexagon";
        case kTYPE_ENDING:
        case kTYPE_HIDDEN:
            return "doubleoctagon";
        default:
            return "box";
    }
}

// Every type but these two counts as story, unknown ones included. This one test decides scene
// text, cluster, where conditions are shown and which edges are drawn.
bool movesTheStory(long long type) {
    return type != kTYPE_GIFT && type != kTYPE_MEMORY;
}

}  // namespace

std::string episodeNodeId(long long index) {
    return "ep_" + std::to_string(index);
}

DotGraph storyLineGraph(const Value& directions, const std::map<std::string, Value>& scripts) {
    DotGraph graph;
    graph.m_Name = "story";
    graph.m_Title = "Direction sequence: scene chain, conditions, critical results and endings";
    graph.m_Clusters = {{"replays", "Gift and memory episodes (replays; they never move the story)"}};
    if (!directions.is_array())
        return graph;
    struct Entry {
        // The numbers used when pairing entries are read once here; m_Value points to the
        // direction for the rest.
        long long m_Index, m_Type, m_Current, m_Next;
        const Value* m_Value;
    };
    std::vector<Entry> entries;
    for (const Value& d : directions) {
        const Value& scene = member(d, "SCENE_NUMBER");
        entries.push_back(
            {intOf(d, "INDEX"), intOf(d, "TYPE"), intOf(scene, "CURRENT"), intOf(scene, "NEXT"), &d});
    }
    for (std::size_t order = 0; order < entries.size(); ++order) {
        const Entry& e = entries[order];
        const std::string file = textOf(*e.m_Value, "DIRECTION_FILE");
        DotNode node;
        node.m_Id = episodeNodeId(e.m_Index);
        // "#" is the position in the table counted from 1, apart from INDEX: the third direction
        // with INDEX 12 starts "#3  12".
        node.m_Label = "#" + std::to_string(order + 1) + "  " + std::to_string(e.m_Index) + " " + file +
                       "\n" + typeName(e.m_Type) + ", chapter " +
                       std::to_string(intOf(*e.m_Value, "CHAPTER"));
        if (movesTheStory(e.m_Type))
            node.m_Label += "\nscene " + std::to_string(e.m_Current) + " -> " + std::to_string(e.m_Next);
        const Value& pay = member(*e.m_Value, "PAY");
        if (long long need = intOf(pay, "NEED_INDEX"); need != 0) {
            node.m_Label += e.m_Type == kTYPE_GIFT ? "\nunlocked by gift item " + std::to_string(need)
                                                   : "\ncosts item " + std::to_string(need) + " x " +
                                                         std::to_string(intOf(pay, "NEED_QTY"));
        }
        // Replays show their conditions in the node. For story episodes the same text goes on the
        // incoming edges instead.
        if (!movesTheStory(e.m_Type)) {
            if (std::string conditions = conditionsText(*e.m_Value); !conditions.empty())
                node.m_Label += "\n" + conditions;
        }
        if (e.m_Type == kTYPE_CRITICAL) {
            auto it = scripts.find(file);
            // A script that is not in the map and a script without escape rows both end up as
            // "none in the script".
            std::string results = it == scripts.end() ? std::string() : criticalResults(it->second);
            node.m_Label += "\nresults: " + (results.empty() ? std::string("none in the script") : results);
        }
        if (e.m_Type == kTYPE_ENDING || e.m_Type == kTYPE_HIDDEN)
            node.m_Label += "\nENDING";
        node.m_Shape = shapeOf(e.m_Type);
        node.m_Style = "filled";
        node.m_FillColor = fillOf(e.m_Type);
        if (!movesTheStory(e.m_Type))
            node.m_Cluster = "replays";
        graph.m_Nodes.push_back(std::move(node));
    }
    // Clearing an episode moves the player to its NEXT scene; every episode offered there follows it, each
    // under its own conditions. An ending's NEXT 0 starts a new round at the prologue.
    for (const Entry& from : entries) {
        if (!movesTheStory(from.m_Type))
            continue;
        // Every pair is tried. If `from` has NEXT 5 and two episodes have CURRENT 5, two edges
        // leave it, each with the conditions of its own target.
        for (const Entry& to : entries) {
            if (!movesTheStory(to.m_Type) || to.m_Current != from.m_Next)
                continue;
            // Scene 0 belongs to the prologue. A missing CURRENT also reads as 0, so without this
            // test such an episode would follow every ending.
            if (to.m_Current == 0 && to.m_Type != kTYPE_PROLOGUE)
                continue;
            DotEdge edge{episodeNodeId(from.m_Index), episodeNodeId(to.m_Index), conditionsText(*to.m_Value),
                         ""};
            // The conditions of a prologue are replaced on the edge, whichever episode leads to
            // it.
            if (to.m_Type == kTYPE_PROLOGUE) {
                edge.m_Label = "new round";
                edge.m_Style = "dashed";
            }
            graph.m_Edges.push_back(std::move(edge));
        }
    }
    // A replay that needs a cleared episode hangs off that episode.
    std::set<long long> known;
    for (const Entry& e : entries)
        known.insert(e.m_Index);
    for (const Entry& e : entries) {
        if (movesTheStory(e.m_Type))
            continue;
        const Value& conditions = member(*e.m_Value, "IF");
        if (!conditions.is_array())
            continue;
        for (const Value& c : conditions) {
            // `known` keeps out edges from an episode that has no node. A replay that needs two
            // cleared episodes gets two dotted edges.
            if (intOf(c, "NEED_TYPE") == kNEED_STORY && known.count(intOf(c, "NEED_INDEX"))) {
                graph.m_Edges.push_back(
                    {episodeNodeId(intOf(c, "NEED_INDEX")), episodeNodeId(e.m_Index), "unlocks", "dotted"});
            }
        }
    }
    return graph;
}

// Works in passes that depend on each other: the groups opened by rows select the options, the
// options mark the button rows, and those rows must be known before runs are cut. Edges come last,
// because an exit can lead to a run further down.
DotGraph episodeGraph(const std::string& file, const Value& rows, const Value& select) {
    DotGraph graph;
    graph.m_Name = file;
    graph.m_Title = file + ": runs of rows, choice groups and option rows";
    const std::map<long long, const Value*> byIndex = rowsByIndex(rows);

    // The options of each group the script opens, and the rows that are option labels.
    std::map<long long, std::vector<const Value*>> options;
    std::set<long long> buttonRows;
    std::set<long long> groups;
    for (const auto& [index, row] : byIndex) {
        if (long long group = intOf(member(*row, "SELECT"), "GROUP_CODE"); group != 0)
            groups.insert(group);
    }
    if (select.is_array()) {
        for (const Value& option : select) {
            long long group = intOf(option, "GROUP_CODE");
            // `select` also holds groups of other episodes; their BUTTON_INDEX values must not
            // mark rows of this script as option rows.
            if (!groups.count(group))
                continue;
            options[group].push_back(&option);
            buttonRows.insert(intOf(option, "BUTTON_INDEX"));
        }
    }
    // Gives 0 both for a common row and for a row that does not exist, so callers that must tell
    // them apart ask byIndex as well.
    auto branchOf = [&](long long index) {
        auto it = byIndex.find(index);
        return it == byIndex.end() ? 0 : intOf(member(*it->second, "SCRIPT"), "SELECT_TYPE");
    };

    // Runs: consecutive rows of one branch, broken after a choice row, an escape row and around option rows.
    struct Run {
        // Both ends are inclusive and the rows between have no gaps. A row with a group or an
        // escape can only be the last one, which is why the exits below look at m_Last alone.
        long long m_First, m_Last, m_Branch;
        std::string m_Id;
    };
    std::vector<Run> runs;
    // Holds positions in `runs`, not pointers, because push_back may move the elements. Option
    // rows are missing here on purpose; the lookups below use that to step over them.
    std::map<long long, std::size_t> runOfRow;
    for (const auto& [index, row] : byIndex) {
        if (buttonRows.count(index))
            continue;
        const long long branch = branchOf(index);
        // With rows 1 to 5 and row 4 an option row, row 5 starts a new run: the last run ends at
        // 3, not at 4.
        bool joins = !runs.empty() && runs.back().m_Last == index - 1 && runs.back().m_Branch == branch;
        if (joins) {
            const Value& last = *byIndex.at(runs.back().m_Last);
            joins = intOf(member(last, "SELECT"), "GROUP_CODE") == 0 && intOf(last, "ESCAPE") == 0;
        }
        if (joins) {
            runs.back().m_Last = index;
        } else {
            runs.push_back({index, index, branch, "run_" + std::to_string(index)});
        }
        runOfRow[index] = runs.size() - 1;
    }

    // Added even for an empty script; otherwise it leads to the run with the lowest row number.
    graph.m_Nodes.push_back({"start", "start", "circle", "filled", "#dfe7fd", ""});
    if (!runs.empty())
        graph.m_Edges.push_back({"start", runs.front().m_Id, "", ""});
    // Set while edges are drawn, so that each closing node is added after the loop only if some
    // edge leads to it.
    bool ends = false, succeeds = false, fails = false;
    // Where the story goes from row `index` onwards when the branch `branch` has been left.
    auto nextCommonRun = [&](long long after) -> std::string {
        // Passes over branch rows and option rows until a common row in a run turns up. The first
        // gap in the numbering counts as the end of the episode, even if higher rows exist.
        for (long long i = after;; ++i) {
            auto it = byIndex.find(i);
            if (it == byIndex.end()) {
                ends = true;
                return "end";
            }
            if (branchOf(i) == 0 && runOfRow.count(i))
                return runs[runOfRow.at(i)].m_Id;
        }
    };
    // The run that holds the row, whatever its branch. An option row is in no run, so the search
    // goes on to the next common one.
    auto runAt = [&](long long index) -> std::string {
        if (!byIndex.count(index)) {
            ends = true;
            return "end";
        }
        if (auto it = runOfRow.find(index); it != runOfRow.end())
            return runs[it->second].m_Id;
        return nextCommonRun(index);
    };

    for (const Run& run : runs) {
        DotNode node;
        node.m_Id = run.m_Id;
        node.m_Label = (run.m_First == run.m_Last
                            ? "row " + std::to_string(run.m_First)
                            : "rows " + std::to_string(run.m_First) + "-" + std::to_string(run.m_Last));
        if (run.m_Branch != 0)
            node.m_Label += "  (branch " + std::to_string(run.m_Branch) + ")";
        node.m_Label += "\n" + lineOf(*byIndex.at(run.m_First));
        node.m_Style = run.m_Branch == 0 ? "" : "filled";
        node.m_FillColor = run.m_Branch == 0 ? "" : "#fff4d6";
        graph.m_Nodes.push_back(std::move(node));

        const Value& last = *byIndex.at(run.m_Last);
        const long long escape = intOf(last, "ESCAPE");
        const long long group = intOf(member(last, "SELECT"), "GROUP_CODE");
        if (escape == kESCAPE_SUCCESS || escape == kESCAPE_FAILURE) {
            const bool success = escape == kESCAPE_SUCCESS;
            (success ? succeeds : fails) = true;
            graph.m_Edges.push_back({run.m_Id, success ? "success" : "failure", "", ""});
            // An escape closes the path: no flow edge is added, and a choice group on the same row
            // is not drawn. ESCAPE values other than 1 and 2 still end the run, but go on to the
            // cases below.
            continue;
        }
        if (group != 0) {
            const std::string choice = "choice_" + std::to_string(run.m_Last);
            graph.m_Nodes.push_back(
                {choice, "choice group " + std::to_string(group), "diamond", "filled", "#ffe3c2", ""});
            graph.m_Edges.push_back({run.m_Id, choice, "", ""});
            // A group that the table does not list yields an empty vector here, which leaves the
            // diamond without options.
            for (const Value* option : options[group]) {
                const long long button = intOf(*option, "BUTTON_INDEX");
                const std::string id = "option_" + std::to_string(intOf(*option, "SELECT_INDEX"));
                std::string label = "option " + std::to_string(intOf(*option, "SELECT_INDEX")) + " (row " +
                                    std::to_string(button) + ")";
                if (auto it = byIndex.find(button); it != byIndex.end())
                    label += "\n" + lineOf(*it->second);
                const Value& pay = member(*option, "PAY");
                if (long long need = intOf(pay, "NEED_INDEX"); need != 0)
                    label += "\npays item " + std::to_string(need) + " x " +
                             std::to_string(intOf(pay, "NEED_QTY"));
                if (member(*option, "AD").is_boolean() && member(*option, "AD").get<bool>())
                    label += "\nafter an ad";
                const Value& rewards = member(*option, "REWARD");
                if (rewards.is_array()) {
                    for (const Value& reward : rewards) {
                        // A reward with item 0 or quantity 0 is treated as an empty slot and left
                        // out of the label.
                        if (intOf(reward, "ITEM_CODE") != 0 && intOf(reward, "QTY") != 0) {
                            label += "\ngrants item " + std::to_string(intOf(reward, "ITEM_CODE")) + " x " +
                                     std::to_string(intOf(reward, "QTY"));
                        }
                    }
                }
                graph.m_Nodes.push_back({id, label, "note", "filled", "#fde2e4", ""});
                graph.m_Edges.push_back({choice, id, "", ""});
                // A choice inside a branch whose options lead out of it continues at the next common row.
                const long long target = button + 1;
                // Example: a choice in branch 1 whose target is also in branch 1 goes to that run;
                // with a target in branch 2 it goes to the next common run. A choice on a common
                // row always enters the target directly.
                const long long choiceBranch = branchOf(run.m_Last);
                graph.m_Edges.push_back({id,
                                         choiceBranch != 0 && choiceBranch != branchOf(target)
                                             ? nextCommonRun(target)
                                             : runAt(target),
                                         "", ""});
            }
            continue;
        }
        // The run flows on: inside its branch while the next row (past option rows) keeps the branch,
        // otherwise to the next common row, stepping over the other options' branches.
        long long next = run.m_Last + 1;
        // Option rows have no run, so the flow looks past those of the same branch. The loop ends
        // because buttonRows is finite.
        while (buttonRows.count(next) && branchOf(next) == run.m_Branch)
            ++next;
        std::string to;
        if (!byIndex.count(next)) {
            ends = true;
            to = "end";
        } else if (run.m_Branch != 0 && branchOf(next) != run.m_Branch) {
            // Example: rows 7-8 are branch 1, 9 is a common option row, 10 is branch 2 and 11 is
            // common. The run 7-8 stops at 9, whose branch differs, and the search passes 9 and 10
            // to reach the run of row 11.
            to = nextCommonRun(next);
        } else {
            // Reached from a common run, which may flow straight into a branch, or from a branch
            // that carries on with the same number.
            to = runAt(next);
        }
        graph.m_Edges.push_back({run.m_Id, to, "", ""});
    }
    // Must come after the loop, since both the loop and the two lookups above can set `ends`.
    if (ends)
        graph.m_Nodes.push_back({"end", "end of the episode", "doublecircle", "filled", "#d8f3dc", ""});
    if (succeeds)
        graph.m_Nodes.push_back({"success", "escape: success", "doublecircle", "filled", "#d8f3dc", ""});
    if (fails)
        graph.m_Nodes.push_back({"failure", "escape: failure", "doublecircle", "filled", "#f8d7da", ""});
    return graph;
}

}  // namespace storypack
