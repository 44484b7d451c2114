// The direction table: every scene a player can reach offers an episode, the story line returns to the
// Prologue without looping, and every ending can be earned within one play-through.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/content/content_files.h"
#include "tests/content/script_walk.h"

namespace content_test {
namespace {

using engine::json::Value;

// Values of a direction row's TYPE; the next line holds values of a condition's NEED_TYPE, a
// separate numbering.
constexpr int kPROLOGUE = 0, kGIFT = 3, kENDING = 4, kSPECIAL = 5, kMEMORY = 6, kHIDDEN = 7;
constexpr int kFAVOR = 1, kSTORY = 3;

// at() throws when SCENE_NUMBER is missing, so such a row fails the test instead of passing as
// scene 0.
int current(const Value& d) {
    return intOf(d.at("SCENE_NUMBER"), "CURRENT");
}
int next(const Value& d) {
    return intOf(d.at("SCENE_NUMBER"), "NEXT");
}
// Gift and Memory rows carry scene 0 without belonging to it, so they must not appear among that
// scene's entries.
bool onStoryLine(const Value& d) {
    int type = intOf(d, "TYPE");
    return type != kGIFT && type != kMEMORY;
}

class StoryLine : public ::testing::Test {
protected:
    void SetUp() override {
        m_Directions = table("DIRECTION_SEQ");
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests may
        // call front() unchecked.
        ASSERT_TRUE(m_Directions.is_array() && !m_Directions.empty());
    }
    // Entries keep their table order, which choiceFavor relies on when it takes the first one.
    std::vector<Value> atScene(int scene) const {
        std::vector<Value> found;
        for (const auto& d : m_Directions)
            if (onStoryLine(d) && current(d) == scene)
                found.push_back(d);
        return found;
    }
    Value m_Directions;
};

TEST_F(StoryLine, StartsWithThePrologueAtSceneZero) {
    const auto& first = m_Directions.front();
    EXPECT_EQ(intOf(first, "TYPE"), kPROLOGUE);
    EXPECT_EQ(intOf(first, "INDEX"), 100);
    EXPECT_EQ(current(first), 0);
}

TEST_F(StoryLine, EveryReachableSceneHasAnEpisodeThatIsAlwaysAvailable) {
    // Scenes are marked when queued, so a NEXT leading back to scene 0 or to a shared scene is not
    // visited twice and the search ends.
    std::set<int> seen{0};
    std::vector<int> todo{0};
    while (!todo.empty()) {
        int scene = todo.back();
        todo.pop_back();
        auto entries = atScene(scene);
        if (scene == 0)
            entries = {m_Directions.front()};  // scene 0 always offers the Prologue
        // A Special entry counts whatever its IF holds. A scene without entries also fails here,
        // which catches a NEXT that points nowhere.
        bool available = std::any_of(entries.begin(), entries.end(), [](const Value& d) {
            return intOf(d, "TYPE") == kSPECIAL || d.at("IF").empty();
        });
        EXPECT_TRUE(available) << "scene " << scene << " has no unconditional or Special entry";
        for (const auto& d : entries) {
            if (seen.insert(next(d)).second)
                todo.push_back(next(d));
        }
    }
}

TEST_F(StoryLine, FollowingTheScenesReturnsToThePrologueWithoutALoop) {
    // The count walk: first non-Gift entry whose CURRENT is the previous NEXT, until the Prologue comes back.
    const Value* at = &m_Directions.front();
    std::set<int> visited{intOf(*at, "INDEX")};
    for (;;) {
        const Value* found = nullptr;
        for (const auto& d : m_Directions) {
            // Memory rows are not filtered out here, but the Prologue stands first in the table,
            // so a NEXT of 0 finds it before any side row at scene 0.
            if (intOf(d, "TYPE") != kGIFT && current(d) == next(*at)) {
                found = &d;
                break;
            }
        }
        ASSERT_NE(found, nullptr) << "the story line stops after " << intOf(*at, "INDEX");
        if (intOf(*found, "TYPE") == kPROLOGUE)
            break;
        // Meeting an INDEX again before the Prologue means the scenes circle among themselves;
        // without this check the walk would not end.
        ASSERT_TRUE(visited.insert(intOf(*found, "INDEX")).second) << "loop at " << intOf(*found, "INDEX");
        at = found;
    }
    EXPECT_GE(visited.size(), 6u);
}

// Favor a single play-through can collect: the choices of one path through the story line plus every gift
// once (the character's own gifts and the gifts for anyone) that the shop sells.
class Endings : public StoryLine {
protected:
    std::map<int, int> giftFavor() const {
        // Collects item codes from active shop entries only. As a set it holds a code once,
        // however many entries sell it.
        std::set<int> sold;
        for (const auto& s : table("SHOP"))
            if (s.value("ACTIVE", false))
                for (const auto& r : s.at("REWARD"))
                    sold.insert(intOf(r, "ITEM_CODE"));
        std::map<int, int> favor;
        for (const auto& item : table("ITEM")) {
            if (intOf(item, "ITEM_TYPE") != 2 || !sold.count(intOf(item, "ITEM_CODE")))
                continue;
            int owner = intOf(item, "CHAR_CODE");
            // Owner 1 stands for anyone: a gift worth 10 adds 10 to each of characters 2 to 5,
            // while one owned by 3 adds to 3 alone.
            for (int c = 2; c <= 5; ++c)
                if (owner == 1 || owner == c)
                    favor[c] += intOf(item, "FAVOR");
        }
        return favor;
    }

    // Every favor total reachable along the scenes, one episode per scene.
    std::vector<std::map<int, int>> choiceFavor() const {
        auto choices = choicesByGroup(table("SELECT"));
        // Starts with one empty total, since each scene extends existing totals and an empty list
        // would stay empty.
        std::vector<std::map<int, int>> totals{{}};
        int scene = 0;
        std::set<int> done;
        // The insert fails on a scene already done, which stops a circular story line. Reaching a
        // scene whose first entry is an ending stops it too, before that scene's choices are
        // added.
        while (done.insert(scene).second) {
            auto entries = scene == 0 ? std::vector<Value>{m_Directions.front()} : atScene(scene);
            if (entries.empty() || intOf(entries.front(), "TYPE") == kENDING)
                break;
            std::vector<std::map<int, int>> grown;
            for (const auto& d : entries) {
                auto rows = rowsByIndex(
                    load("bundles/scripts/Scripts/Story/" + d.value("DIRECTION_FILE", "") + ".json"));
                // Combines each path of each entry with each earlier total: 2 totals and 3 paths
                // give 6 candidates. Entries of one scene are alternatives, so their favor is
                // never summed together.
                for (const auto& path : walkEpisode(rows, choices, intOf(d, "TYPE") == kPROLOGUE).m_Paths)
                    for (auto total : totals) {
                        for (const auto& [c, q] : path.m_ByCharacter)
                            total[c] += q;
                        grown.push_back(total);
                    }
            }
            // unique drops only neighbouring equals, so the sort must come first. Removing
            // duplicates keeps the list from multiplying at each scene when many choices give the
            // same favor.
            std::sort(grown.begin(), grown.end());
            grown.erase(std::unique(grown.begin(), grown.end()), grown.end());
            totals = grown;
            // The walk follows the first entry's NEXT, even when the scene has several entries.
            scene = next(entries.front());
        }
        return totals;
    }
};

TEST_F(Endings, SixConsecutiveEndingsInGalleryOrder) {
    std::vector<Value> endings;
    for (const auto& d : m_Directions)
        if (intOf(d, "TYPE") == kENDING || intOf(d, "TYPE") == kHIDDEN)
            endings.push_back(d);
    ASSERT_EQ(endings.size(), 6u);
    // The six indexes must be consecutive in table order: if the first is 50, the last is 55.
    for (size_t i = 0; i < endings.size(); ++i)
        EXPECT_EQ(intOf(endings[i], "INDEX"), intOf(endings[0], "INDEX") + int(i));
    EXPECT_TRUE(endings[0].at("IF").empty());
    // The first ending is free of conditions; the next four each ask for one character's favor,
    // ending 1 for character 2 up to ending 4 for character 5.
    for (int i = 1; i <= 4; ++i) {
        ASSERT_EQ(endings[i].at("IF").size(), 1u);
        EXPECT_EQ(intOf(endings[i].at("IF")[0], "NEED_TYPE"), kFAVOR);
        EXPECT_EQ(intOf(endings[i].at("IF")[0], "NEED_INDEX"), i + 1);
    }
    EXPECT_EQ(intOf(endings[5], "TYPE"), kHIDDEN);
    EXPECT_GT(endings[5].at("IF").size(), 1u);
}

TEST_F(Endings, EveryEndingCanBeEarnedInOnePlayThrough) {
    auto gifts = giftFavor();
    auto totals = choiceFavor();
    ASSERT_FALSE(totals.empty());
    std::map<int, int> maxFavor;
    for (const auto& ch : table("CHARACTER"))
        maxFavor[intOf(ch, "INDEX")] = intOf(ch, "MAX_FAVOR");
    // Episodes a story condition may name. Endings are left out, so an ending that requires
    // another ending counts as unreachable.
    std::set<int> storyLine;
    for (const auto& d : m_Directions)
        if (onStoryLine(d) && intOf(d, "TYPE") != kENDING && intOf(d, "TYPE") != kHIDDEN)
            storyLine.insert(intOf(d, "INDEX"));

    for (const auto& d : m_Directions) {
        if (intOf(d, "TYPE") != kENDING && intOf(d, "TYPE") != kHIDDEN)
            continue;
        SCOPED_TRACE(intOf(d, "INDEX"));
        // One single total has to meet all conditions of the ending. Taking the best favor per
        // character from different paths would accept combinations that no play-through gives.
        bool reachable = std::any_of(totals.begin(), totals.end(), [&](const std::map<int, int>& total) {
            for (const auto& c : d.at("IF")) {
                int kind = intOf(c, "NEED_TYPE"), who = intOf(c, "NEED_INDEX");
                if (kind == kSTORY) {
                    if (!storyLine.count(who))
                        return false;
                    continue;
                }
                if (kind != kFAVOR)
                    return false;  // worn or owned costumes and characters never hold in endings
                // Choices and gifts add up, then the character's maximum caps them: 80 from
                // choices and 40 from gifts with a maximum of 100 count as 100, so a need of 110
                // fails. A character missing from the table has a maximum of 0 and fails any
                // positive need.
                int favor = (total.count(who) ? total.at(who) : 0) + (gifts.count(who) ? gifts.at(who) : 0);
                if (std::min(favor, maxFavor[who]) < intOf(c, "NEED_QTY"))
                    return false;
            }
            return true;
        });
        EXPECT_TRUE(reachable);
    }
}

// Side episodes must keep both scene numbers at 0, which matches their exclusion by onStoryLine.
TEST_F(StoryLine, SideEpisodesNeverMoveTheStory) {
    for (const auto& d : m_Directions) {
        int type = intOf(d, "TYPE");
        if (type != kGIFT && type != kMEMORY)
            continue;
        EXPECT_EQ(current(d), 0) << intOf(d, "INDEX");
        EXPECT_EQ(next(d), 0) << intOf(d, "INDEX");
    }
}

}  // namespace
}  // namespace content_test
