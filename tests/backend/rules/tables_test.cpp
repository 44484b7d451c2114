/*
 * Checks which content the table loader accepts, what the fixture scripts load into, and how the
 * weighted draw treats its weights. An in-memory content source supplies a small set of files that
 * loads as it stands; each case replaces or removes at most one of them before loadTables reads
 * the source. A refused load shows as a null result, so table values are read only after that
 * check. The other tests use the fixture folder and a seeded generator.
 */
#include <gtest/gtest.h>

#include <map>

#include "backend/rules/content_source.h"
#include "backend/rules/random_pick.h"
#include "backend/rules/tables.h"
#include "tests/backend/support/test_world.h"

namespace backend::testing {
namespace {

// Serves files from a map, so a case can alter a table without touching the disk. A path not in
// the map gives nullopt, which is how a missing file looks to the loader.
class MapSource : public ContentSource {
public:
    std::map<std::string, std::string> m_Files;
    std::optional<std::string> readJson(const std::string& path) const override {
        auto it = m_Files.find(path);
        return it == m_Files.end() ? std::nullopt : std::optional(it->second);
    }
    std::string describe() const override { return "test map"; }
};

// VALUE holds INDEX 1 twice on purpose, to show that the first row counts. There is no SHOP entry,
// so a missing shop table must not stop the load.
MapSource minimal() {
    MapSource s;
    s.m_Files = {{"Scripts/ITEM", "[]"},
                 {"Scripts/VALUE", "[{\"INDEX\": 1, \"VALUE\": 5}, {\"INDEX\": 1, \"VALUE\": 9}]"},
                 {"Scripts/MISSION", "[{\"INDEX\": 1}, {\"INDEX\": 2}]"},
                 {"Scripts/DIRECTION_SEQ", "[]"}};
    return s;
}

TEST(Tables, RefusesContentTheRulesCannotServe) {
    struct Case {
        const char* m_Name;
        const char* m_Path;
        const char* m_Text;
        bool m_Loads;
    };
    // An empty path leaves the content as it is, a path with text replaces that file, and a path
    // with a null text removes it.
    for (const Case& c : {Case{"first row wins", "", "", true},
                          Case{"one mission row", "Scripts/MISSION", "[{\"INDEX\": 1}]", false},
                          Case{"malformed table", "Scripts/SHOP", "{\"INDEX\": 1", false},
                          Case{"negative price", "Scripts/SHOP",
                               "[{\"INDEX\": 1, \"PAYMENT\": {\"ITEM_CODE\": 200, \"QTY\": -5}}]", false},
                          Case{"missing value table", "Scripts/VALUE", nullptr, false}}) {
        MapSource s = minimal();
        if (c.m_Path[0] && c.m_Text)
            s.m_Files[c.m_Path] = c.m_Text;
        if (c.m_Path[0] && !c.m_Text)
            s.m_Files.erase(c.m_Path);
        auto tables = loadTables(s, false);
        EXPECT_EQ(tables != nullptr, c.m_Loads) << c.m_Name;
        if (tables) {
            EXPECT_EQ(tables->value(1), 5);
        }
    }
}

TEST(Tables, FixtureScriptsGiveEachEpisodeItsChoiceGroups) {
    auto tables = loadTables(*openFolderContent(fixtureScripts()), false);
    ASSERT_TRUE(tables);
    ASSERT_TRUE(tables->scriptGroups(100));
    EXPECT_EQ(*tables->scriptGroups(100), std::set<int>{10});
    EXPECT_EQ(tables->shop(3)->m_IfIndex, 2);
}

// The third number of each entry is its weight. With 1 against 3, about 1,000 and 3,000 of the
// 4,000 draws are expected, so asking for more than double leaves room for chance. The draw
// returns a position in the list, or -1 when the list is empty.
TEST(RandomPick, FollowsTheWeights) {
    std::mt19937_64 rng(7);
    std::vector<ProbItem> entries{{1, 1, 1}, {2, 1, 3}, {3, 1, 0}, {4, 1, -5}};
    int counts[4] = {};
    for (int i = 0; i < 4000; ++i)
        ++counts[weightedPick(entries, rng)];
    EXPECT_EQ(counts[2] + counts[3], 0) << "zero and negative weights are never drawn";
    EXPECT_GT(counts[1], counts[0] * 2);
    EXPECT_EQ(weightedPick({}, rng), -1);
}

}  // namespace
}  // namespace backend::testing
