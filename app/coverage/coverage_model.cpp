/*
 * Builds the model that a run's record is measured against. BuildModel goes through the
 * directions, notes conditions that cannot hold, loads each script and splits its rows into shown
 * rows and option labels. ReachableRows then walks the script as a graph, and its result marks the
 * rows and options that a player can get to. The walk tests no option's price or condition, so
 * reachable means by structure alone.
 */
#include "app/coverage/coverage_model.h"

#include <map>
#include <tuple>

#include "engine/core/enum_names.h"

namespace Coverage {

namespace {

using RowMap = std::map<int, const VNStoryData*>;

// A null result means the walk has stepped past the script or into a gap in its numbering.
const VNStoryData* Find(const RowMap& rows, int index) {
    auto it = rows.find(index);
    return it == rows.end() ? nullptr : it->second;
}

// 0 stands for a common row outside the branches, and also for a missing row.
int Branch(const VNStoryData* row) {
    return row ? row->SCRIPT.SELECT_TYPE : 0;
}

}  // namespace

// The pointer leads into m_Episodes and holds as long as that vector is not changed.
const EpisodeModel* PackModel::Find(int index) const {
    for (const EpisodeModel& episode : m_Episodes)
        if (episode.m_Direction.INDEX == index)
            return &episode;
    return nullptr;
}

// Walks depth first with an explicit stack. A place carries the branch state as well as the row,
// because the same row can lead on differently depending on how it was entered.
std::set<int> ReachableRows(const std::vector<VNStoryData>& list, const std::vector<VNSelectData>& selects,
                            bool successEnds) {
    RowMap rows;
    for (const VNStoryData& row : list)
        rows.emplace(row.INDEX, &row);
    std::set<int> reached;
    if (rows.empty())
        return reached;
    // A place in the walk: the row about to be shown, whether a branch is being followed, and the branch of
    // the row shown before it (a branch ends where a row of another branch follows).
    using Place = std::tuple<int, bool, int>;
    std::set<Place> seen;
    // The map is ordered, so the walk starts at the lowest INDEX, whatever the order of the list.
    std::vector<Place> todo{{rows.begin()->first, false, 0}};
    while (!todo.empty()) {
        auto [index, inBranch, previousBranch] = todo.back();
        todo.pop_back();
        // Each place is handled once, which ends the walk even when an option leads back to an
        // earlier row.
        if (!seen.insert({index, inBranch, previousBranch}).second)
            continue;
        const VNStoryData* row = Find(rows, index);
        if (!row)
            continue;  // past the last row: the episode ends
        // With row 12 in branch 1, rows 13 and 14 in branch 2 and row 15 common, the walk comes
        // from 12 to 13, sees the branch change and goes on at 15. A previous branch of 0 is
        // exempt, since that is how the first row after a common question is entered.
        if (inBranch && previousBranch != 0 && previousBranch != Branch(row)) {
            // The branch has ended: the other options' rows are stepped over.
            while (row && Branch(row) != 0)
                row = Find(rows, ++index);
            if (!row)
                continue;
            inBranch = false;
        }
        reached.insert(index);
        if (row->ESCAPE == VNStoryData::kESCAPE::Failure ||
            (row->ESCAPE == VNStoryData::kESCAPE::Success && successEnds))
            continue;
        if (row->SELECT.GROUP_CODE == 0) {
            todo.push_back({index + 1, inBranch, Branch(row)});
            continue;
        }
        // Every option of the group opens a path of its own. A group with no options in the table
        // ends the path at its question.
        for (const VNSelectData& option : selects) {
            if (option.GROUP_CODE != row->SELECT.GROUP_CODE)
                continue;
            // BUTTON_INDEX is the option's label row, which is not shown; a label at row 20 starts
            // its branch at row 21.
            int next = option.BUTTON_INDEX + 1;
            const VNStoryData* first = Find(rows, next);
            if (!first)
                continue;
            if (Branch(row) != 0 && Branch(row) != Branch(first)) {
                // A choice inside a branch whose options lead out of it: on at the next common row.
                while (first && Branch(first) != 0)
                    first = Find(rows, ++next);
                if (first)
                    todo.push_back({next, false, 0});
                continue;
            }
            todo.push_back({next, true, Branch(row)});
        }
    }
    return reached;
}

std::string DescribeCondition(const IfData& condition) {
    std::string text =
        std::string(engine::enumName(condition.NEED_TYPE)) + " " + std::to_string(condition.NEED_INDEX);
    if (condition.NEED_TYPE == IfData::kTYPE::Favor)
        text += " >= " + std::to_string(condition.NEED_QTY);
    return text;
}

PackModel BuildModel(const std::vector<DirectionData>& directions, const std::vector<VNSelectData>& selects,
                     const ScriptLoader& loadScript, const std::function<int(int character)>& maxFavor) {
    PackModel pack;
    std::set<int> indices;
    // Collected before the main loop, so a story condition may name an episode that comes later in
    // the list.
    for (const DirectionData& direction : directions)
        indices.insert(direction.INDEX);
    for (const DirectionData& direction : directions) {
        EpisodeModel episode;
        episode.m_Direction = direction;
        for (const IfData& condition : direction.IF) {
            const bool missingStory =
                condition.NEED_TYPE == IfData::kTYPE::Story && !indices.count(condition.NEED_INDEX);
            // Without a maxFavor function, every favor condition counts as out of reach.
            const bool favorOutOfReach = condition.NEED_TYPE == IfData::kTYPE::Favor &&
                                         (!maxFavor || condition.NEED_QTY > maxFavor(condition.NEED_INDEX));
            if (missingStory)
                episode.m_NeverTrue.push_back(DescribeCondition(condition) + " (no such episode)");
            else if (favorOutOfReach)
                episode.m_NeverTrue.push_back(DescribeCondition(condition) + " (above the character's most)");
        }
        std::optional<std::vector<VNStoryData>> rows = loadScript ? loadScript(direction) : std::nullopt;
        if (rows && !rows->empty()) {
            episode.m_Loaded = true;
            std::set<int> labels;
            std::map<int, int> askedAt;  // group -> question row
            // emplace keeps the first row that asks a group, so a group asked twice is tied to its
            // earliest question in file order.
            for (const VNStoryData& row : *rows)
                if (row.SELECT.GROUP_CODE != 0)
                    askedAt.emplace(row.SELECT.GROUP_CODE, row.INDEX);
            for (const VNSelectData& option : selects)
                if (askedAt.count(option.GROUP_CODE))
                    labels.insert(option.BUTTON_INDEX);
            // The reachable set may still hold label rows; the loop below drops them from both row
            // lists.
            const std::set<int> reachable =
                ReachableRows(*rows, selects, direction.TYPE != DirectionData::kTYPE::Prologue);
            for (const VNStoryData& row : *rows) {
                if (labels.count(row.INDEX))
                    continue;
                episode.m_Rows.push_back(row.INDEX);
                if (reachable.count(row.INDEX))
                    episode.m_Reachable.insert(row.INDEX);
            }
            for (const VNSelectData& option : selects) {
                // The select table serves the whole pack, so options whose group this script does
                // not ask are left out.
                auto asked = askedAt.find(option.GROUP_CODE);
                if (asked == askedAt.end())
                    continue;
                OptionModel model;
                model.SELECT_INDEX = option.SELECT_INDEX;
                model.GROUP_CODE = option.GROUP_CODE;
                model.m_QuestionRow = asked->second;
                model.m_Reachable = reachable.count(asked->second) > 0;
                model.m_Data = option;
                episode.m_Options.push_back(model);
            }
        }
        // An episode without a script is added too, with m_Loaded false and no rows, so the report
        // can still name it.
        pack.m_Episodes.push_back(std::move(episode));
    }
    return pack;
}

}  // namespace Coverage
