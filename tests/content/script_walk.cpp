/*
 * Explores an episode depth first, trying each option of each choice it meets, and collects
 * everything in one shared result. play shows a row and deals with its escape or choice, moveTo
 * works out where play continues, and a path that runs to its end is recorded by finish. The favor
 * gained so far is passed by value, so one option's gain does not leak into the next.
 */
#include "tests/content/script_walk.h"

#include "tests/content/content_files.h"

namespace content_test {
namespace {

// Type 0 is a common row and other values are branch numbers; a row without SCRIPT counts as
// common.
int selectType(const engine::json::Value& row) {
    auto it = row.find("SCRIPT");
    return it == row.end() ? 0 : intOf(*it, "SELECT_TYPE");
}

int groupOf(const engine::json::Value& row) {
    auto it = row.find("SELECT");
    return it == row.end() ? 0 : intOf(*it, "GROUP_CODE");
}

class Walker {
public:
    Walker(const std::map<int, engine::json::Value>& rows,
           const std::map<int, std::vector<engine::json::Value>>& choices, bool isPrologue)
        : m_Rows(rows), m_Choices(choices), m_IsPrologue(isPrologue) {}

    WalkResult run() {
        // The result is moved out, so a Walker serves a single run.
        play(1, false, FavorGain{});
        return std::move(m_Result);
    }

private:
    // Moves from row `prev` to row `next` (MoveToNext); `inBranch` is the SelectTalk state.
    void moveTo(int prev, int next, bool inBranch, FavorGain gain) {
        if (!m_Rows.count(next))
            return finish(gain);
        if (inBranch) {
            // On entering a branch, prev is the row that asked. If that is a common row, b is 0
            // and the entry is not mistaken for leaving a branch.
            int b = selectType(m_Rows.at(prev));
            if (b != 0 && b != selectType(m_Rows.at(next))) {
                // Steps over branch rows of any number: from row 3 of branch 1, with 4-7 in other
                // branches and 8 common, play goes on at 8. If no common row follows, the path
                // ends.
                while (selectType(m_Rows.at(next)) != 0) {
                    if (!m_Rows.count(++next))
                        return finish(gain);
                }
                inBranch = false;
            }
        }
        play(next, inBranch, gain);
    }

    void play(int index, bool inBranch, FavorGain gain) {
        if (!m_Rows.count(index))
            return finish(gain);
        // Recorded before the escape check, because the row that ends an episode is still shown.
        m_Result.m_Played.insert(index);
        const auto& row = m_Rows.at(index);
        int escape = intOf(row, "ESCAPE");
        if (escape != 0 && !(m_IsPrologue && escape == 1))
            return finish(gain);
        int group = groupOf(row);
        if (group == 0)
            return moveTo(index, index + 1, inBranch, gain);
        auto it = m_Choices.find(group);
        // A broken choice reports an error and records no path, so it cannot pass for an ending.
        if (it == m_Choices.end() || it->second.empty() || it->second.size() > 3) {
            m_Result.m_Errors.push_back("row " + std::to_string(index) + ": choice group " +
                                        std::to_string(group) + " has no 1-3 options");
            return;
        }
        for (const auto& option : it->second) {
            int label = intOf(option, "BUTTON_INDEX");
            // Requiring the label to lie after the choice makes every move go forward, which is
            // what ends the recursion.
            if (!m_Rows.count(label) || label <= index || selectType(m_Rows.at(label)) == 0) {
                m_Result.m_Errors.push_back("option " + std::to_string(intOf(option, "SELECT_INDEX")) +
                                            ": label row " + std::to_string(label) +
                                            " is missing or not a branch row");
                continue;
            }
            m_Result.m_Labels.insert(label);
            FavorGain next = gain;
            next.m_Options.push_back(intOf(option, "SELECT_INDEX"));
            if (auto reward = option.find("REWARD"); reward != option.end() && reward->is_array()) {
                for (const auto& r : *reward) {
                    if (intOf(r, "TYPE") == 1)
                        next.m_ByCharacter[intOf(r, "ITEM_CODE")] += intOf(r, "QTY");
                }
            }
            // MoveToSelect: a choice inside a branch whose options lead out of it continues at the next
            // common row.
            int target = label + 1;
            bool branch = true;
            // own is the branch of the asking row. It is 0 for a choice on a common row, which
            // enters the option's branch without any skipping.
            int own = selectType(row);
            if (!m_Rows.count(target)) {
                finish(next);
                continue;
            }
            if (own != 0 && own != selectType(m_Rows.at(target))) {
                bool missing = false;
                while (selectType(m_Rows.at(target)) != 0) {
                    if (!m_Rows.count(++target)) {
                        missing = true;
                        break;
                    }
                }
                if (missing) {
                    finish(next);
                    continue;
                }
                branch = false;
            }
            // If branch is still true, own is 0 or equals the target's number, so moveTo does not
            // skip a second time.
            moveTo(index, target, branch, next);
        }
    }

    void finish(const FavorGain& gain) { m_Result.m_Paths.push_back(gain); }

    const std::map<int, engine::json::Value>& m_Rows;
    const std::map<int, std::vector<engine::json::Value>>& m_Choices;
    bool m_IsPrologue;
    WalkResult m_Result;
};

}  // namespace

WalkResult walkEpisode(const std::map<int, engine::json::Value>& rows,
                       const std::map<int, std::vector<engine::json::Value>>& choices, bool isPrologue) {
    return Walker(rows, choices, isPrologue).run();
}

}  // namespace content_test
