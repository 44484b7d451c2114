/*
 * Runs the table manager against a small set of JSON tables served through the Scripts bundle,
 * covering loading, lookups that hit and miss, mission picking and sale windows. The bundle has to
 * be made before LoadDefaultBundles, because the load takes what the bundle source answers at that
 * moment. Time comes from a clock the tests set themselves. The last test goes around the bundle
 * and reads files straight from the package directory.
 */
#include "game/tables/table_manager.h"

#include <set>

#include "engine/core/log.h"
#include "game/tables/constants.h"
#include "game/tables/k_bundle.h"
#include "game/tables/table_parse.h"
#include "tests/game/tables/package_fixture.h"

namespace {

// The rows are chosen for their edge cases, so changing one can empty a test of its meaning. VALUE
// repeats index 30015 with another value, characters 2 and 3 share direction 7, shop rows are not
// in SORT_ORDER, and TUTORIAL is not JSON. There is deliberately no costume table.
const std::map<std::string, std::string> kTABLES = {
    {"Scripts/VALUE.json", R"([{"INDEX": 30015, "VALUE": 3}, {"INDEX": 30040, "VALUE": 60},
                               {"INDEX": 30015, "VALUE": 99}])"},
    {"Scripts/ITEM.json", R"([{"ITEM_TYPE": 1, "ITEM_CODE": 200, "ITEM_DESC": 5},
                              {"ITEM_TYPE": 4, "ITEM_CODE": 4001, "CHAR_CODE": 2, "EXTRA": "ignored"},
                              {"ITEM_TYPE": 4, "ITEM_CODE": 4002, "CHAR_CODE": 3},
                              {"ITEM_TYPE": 2, "ITEM_CODE": 3001, "FAVOR": 10}])"},
    {"Scripts/CHARACTER.json", R"([{"INDEX": 1, "MAX_FAVOR": 0},
                                   {"INDEX": 2, "MAX_FAVOR": 100, "REPLAY": [{"IMAGE_NAME": "a", "DIRECTION_INDEX": 7}]},
                                   {"INDEX": 3, "MAX_FAVOR": 120, "REPLAY": [{"IMAGE_NAME": "b", "DIRECTION_INDEX": 7},
                                                                           {"IMAGE_NAME": "c", "DIRECTION_INDEX": 8}]},
                                   {"INDEX": 6, "MAX_FAVOR": 50}])"},
    {"Scripts/MISSION.json", R"([{"INDEX": 1}, {"INDEX": 2}, {"INDEX": 3}])"},
    {"Scripts/SHOP.json", R"([{"INDEX": 10, "TAB": 2, "SORT_ORDER": 3, "TYPE": 0,
                               "PAYMENT": {"ITEM_CODE": 200, "QTY": 30}},
                              {"INDEX": 11, "TAB": 2, "SORT_ORDER": 1, "TYPE": 1},
                              {"INDEX": 12, "TAB": 1, "SORT_ORDER": 2, "TYPE": 1}])"},
    {"Scripts/RANDOMITEM.json",
     R"([{"INDEX": 700, "REWARD_LIST": [{"ITEM_CODE": 200, "QTY": 5, "PROB": 50}]}])"},
    {"Scripts/CURRENCYSALE.json", R"([{"TYPE_NAME": "MOOR_OFFER", "UNIXTIME": {"STDT": 1000, "EDDT": 2000}},
                                      {"TYPE_NAME": "OTHER", "UNIXTIME": {"STDT": 0, "EDDT": 99999}}])"},
    {"Scripts/LOBBY_CHARACTER.json",
     R"([{"CHAR_CODE": 2, "FACE": 1}, {"CHAR_CODE": 3}, {"CHAR_CODE": 2, "FACE": 4}])"},
    {"Scripts/DIRECTION_SEQ.json", R"([{"INDEX": 1, "TYPE": 0, "SCENE_NUMBER": {"CURRENT": 0, "NEXT": 1},
                                        "IF": [{"NEED_TYPE": 1, "NEED_INDEX": 2, "NEED_QTY": 10}]}])"},
    {"Scripts/TUTORIAL.json", "not json at all"},
};

struct TableTest : PackageFixture {
    TableManager& tables() { return *TableManager::Instance(); }
    // Starts inside the MOOR_OFFER window, which runs from 1000 to 2000.
    int64_t now = 1500;
    void SetUp() override {
        PackageFixture::SetUp();
        // The clock reads the member on each call, so a test moves time by assigning to now,
        // without loading the tables again.
        TableManager::SetClock([this] { return now; });
    }
    void TearDown() override {
        // The clock captures this test object and must not outlive it.
        TableManager::SetClock(nullptr);
        PackageFixture::TearDown();
    }
};

TEST_F(TableTest, LoadsEveryTableAndBadOnesAreEmptyWithALogLine) {
    MakeScriptsBundle(kTABLES);
    // The capture has to exist before the load, or the lines logged during loading would be
    // missed.
    engine::LogCapture log;
    tables().LoadDefaultBundles();
    EXPECT_EQ(tables().GetAllItemDatas().size(), 4u);
    EXPECT_EQ(tables().GetDirectionData().size(), 1u);
    // The number 1 in the JSON is read into the enum as Favor.
    EXPECT_EQ(tables().GetDirectionData()[0].IF[0].NEED_TYPE, IfData::kTYPE::Favor);
    EXPECT_TRUE(tables().GetTutorialDatas().empty()) << "malformed";
    EXPECT_TRUE(tables().GetCostumeData().empty()) << "absent";
    // Valid JSON of the wrong shape, an object where a list of rows is expected, gives an empty
    // list just as malformed text does.
    EXPECT_TRUE(UtilManager::Instance()->ParseToJsonData<CostumeData>(R"({"an": "object"})").empty());
    EXPECT_TRUE(log.contains("Empty table")) << "absent files log";
}

TEST_F(TableTest, MissingBundleAndNonServerBundleTypeLoadNothing) {
    // No bundle has been made yet, so the source answers null and the load has to cope with it.
    tables().LoadDefaultBundles();
    EXPECT_TRUE(tables().GetAllItemDatas().empty());
    // The package is rebuilt before the bundle, since MakePackage empties the map. With type 2 the
    // bundle can be had from the source and still nothing loads, so it is the type that decides.
    MakePackage({}, 2);
    MakeScriptsBundle(kTABLES);
    tables().LoadDefaultBundles();
    EXPECT_TRUE(tables().GetAllItemDatas().empty()) << "only served bundles answer";
    EXPECT_FALSE(ResourceManager::Instance()->LoadBundleJson(kBUNDLE::Scripts, "Scripts/ITEM"));
}

TEST_F(TableTest, LookupsFindTheFirstMatchingRow) {
    MakeScriptsBundle(kTABLES);
    tables().LoadDefaultBundles();
    // Index 30015 stands in the table twice, with 3 and then with 99; getting 3 shows that the
    // first row wins.
    EXPECT_EQ(tables().GetValue(Constants::kVALUE_REVIEW_EPISODE_INDEX), 3);
    EXPECT_EQ(tables().GetItemType(4001), ItemData::kTYPE::Clothes);
    EXPECT_EQ(tables().GetItemDatas(ItemData::kTYPE::Clothes).size(), 2u);
    EXPECT_EQ(tables().GetMaxFavor(3), 120);
    EXPECT_EQ(tables().GetIllustFileName(7), "a") << "two characters list it: the first one's picture";
    EXPECT_EQ(tables().GetIllustFileName(8), "c");
    std::vector<int> shown;
    // Characters 1 and 6 are in the table but not in this list. Character 6 has a MAX_FAVOR of 50,
    // so a positive maximum alone does not get a character listed.
    for (const auto& c : tables().GetCharacterDatas())
        shown.push_back(c.INDEX);
    EXPECT_EQ(shown, (std::vector<int>{2, 3}));
    std::vector<int> tab;
    // Rows 10 and 11 share tab 2 with SORT_ORDER 3 and 1, so the result is 11, 10: sorted, not in
    // table order.
    for (const auto& s : tables().GetShopDatas(ShopData::kTAB::Currency))
        tab.push_back(s.INDEX);
    EXPECT_EQ(tab, (std::vector<int>{11, 10}));
    // The overload by type looks across tabs: row 11 is in tab 2 and row 12 in tab 1.
    EXPECT_EQ(tables().GetShopDatas(ShopData::kTYPE::Package).size(), 2u);
    EXPECT_EQ(tables().GetShopData(10)->PAYMENT.QTY, 30);
    EXPECT_EQ(tables().GetShopData(11)->PAYMENT.ITEM_CODE, 0) << "a row without PAYMENT costs item 0 x 0";
    EXPECT_TRUE(tables().IsRandomItem(700));
    EXPECT_EQ(tables().GetRandomItemRewards(700)->at(0).PROB, 50);
    EXPECT_EQ(tables().GetLobbyCharacterData(2).size(), 2u);
    // Rows of one character keep their table order, FACE 1 before FACE 4.
    EXPECT_EQ(tables().GetLobbyCharacterData(2)[1].FACE, 4);
    EXPECT_EQ(tables().GetCurrencySaleData("MOOR_OFFER").size(), 1u);
}

// A miss is told by the return type: pointers are null, lists and texts are empty, numbers are 0
// and the item type is None. Callers of the pointer lookups have to check before they read.
TEST_F(TableTest, EveryLookupHasANothingFoundResult) {
    MakeScriptsBundle(kTABLES);
    tables().LoadDefaultBundles();
    EXPECT_EQ(tables().GetValue(12345), 0);
    EXPECT_EQ(tables().GetItemData(9), nullptr);
    EXPECT_EQ(tables().GetItemType(9), ItemData::kTYPE::None);
    EXPECT_TRUE(tables().GetItemDatas(ItemData::kTYPE::Puzzle).empty());
    EXPECT_EQ(tables().GetCharacterData(42), nullptr);
    EXPECT_EQ(tables().GetMaxFavor(42), 0);
    EXPECT_EQ(tables().GetIllustFileName(999), "");
    EXPECT_EQ(tables().GetMissionData(42), nullptr);
    EXPECT_FALSE(tables().IsRandomItem(42));
    EXPECT_EQ(tables().GetRandomItemRewards(42), nullptr);
    EXPECT_EQ(tables().GetShopData(42), nullptr);
    EXPECT_TRUE(tables().GetShopDatas(ShopData::kTAB::Gift).empty());
    EXPECT_TRUE(tables().GetShopDatas(ShopData::kTYPE::Clothes).empty());
    EXPECT_TRUE(tables().GetCurrencySaleData("NOPE").empty());
    EXPECT_TRUE(tables().GetLobbyCharacterData(42).empty());
    // The new package has no bundle, so the second load must also drop missions 1 to 3 from the
    // first one; otherwise PickMission would still find a mission to return.
    MakePackage({});
    tables().LoadDefaultBundles();
    EXPECT_EQ(tables().PickMission(0), 0) << "no missions: nothing to pick";
}

TEST_F(TableTest, PickMissionNeverReturnsTheExcludedOne) {
    MakeScriptsBundle(kTABLES);
    tables().LoadDefaultBundles();
    std::set<int> seen;
    // Excluding 2 leaves missions 1 and 3. If both are equally likely, the chance that 200 picks
    // miss one of them is about 1 in 2^199, so the check on seen does not fail by bad luck.
    for (int i = 0; i < 200; ++i) {
        int picked = tables().PickMission(2);
        EXPECT_NE(picked, 2);
        seen.insert(picked);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 3}));
}

TEST_F(TableTest, SaleWindowsIncludeBothEnds) {
    MakeScriptsBundle(kTABLES);
    tables().LoadDefaultBundles();
    struct Case {
        int64_t m_Now;
        bool m_Moor;
    };
    // One value on each side of both ends: 1000 and 2000 belong to the window, 999 and 2001 do
    // not.
    const Case cases[] = {{999, false}, {1000, true}, {2000, true}, {2001, false}};
    for (const Case& c : cases) {
        now = c.m_Now;
        EXPECT_EQ(tables().IsOfferwallEvent(kOFFERWALL_TYPE::MOOR_OFFER), c.m_Moor) << c.m_Now;
        // Without an argument the call asks whether an offerwall event of some kind is on. The
        // OTHER row runs from 0 to 99999 and covers all four times, so counting it would give true
        // at 999 and 2001.
        EXPECT_EQ(tables().IsOfferwallEvent(), c.m_Moor) << "the OTHER row is no offerwall kind";
        EXPECT_FALSE(tables().IsOfferwallEvent(kOFFERWALL_TYPE::OFFERWALL_SDK));
    }
}

TEST_F(TableTest, ReadersOfPackageAndStreamingFiles) {
    // The bare 5 is dropped while the rows around it survive, and the last row has no VALUE, which
    // then reads as 0.
    Write("Scripts/LOCAL_TABLE.json", R"([{"INDEX": 1, "VALUE": 2}, 5, {"INDEX": 3}])");
    auto rows = UtilManager::Instance()->ParseToResourceJson<ValueData>("Scripts/LOCAL_TABLE");
    ASSERT_EQ(rows.size(), 2u) << "an element of the wrong type is left out";
    EXPECT_EQ(rows[1].VALUE, 0);
    EXPECT_TRUE(UtilManager::Instance()->ParseToResourceJson<ValueData>("Scripts/NONE").empty());
    // ParseToData adds to the list it is given: the row {9, 9} stays and the parsed one makes it
    // two.
    std::vector<ValueData> list{ValueData{9, 9}};
    UtilManager::Instance()->ParseToData(R"([{"INDEX": 4}])", list);
    EXPECT_EQ(list.size(), 2u);

    Write("StreamingAssets/notice.txt", "공지");
    // The callback has run by the time the call returns, as got is checked straight after it.
    // Starting from "unset" tells a callback with empty text from one that never came.
    std::string got = "unset";
    ResourceManager::Instance()->LoadStreamingAssetsToString("notice.txt",
                                                             [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "공지");
    // A refused path still calls back, with empty text, so a waiting caller gets its answer; got
    // held the notice until then.
    ResourceManager::Instance()->LoadStreamingAssetsToString("../outside",
                                                             [&](const std::string& t) { got = t; });
    EXPECT_EQ(got, "") << "paths that leave the package are refused";
    // A null callback is accepted; the test passes if the call simply returns.
    ResourceManager::Instance()->LoadStreamingAssetsToString("notice.txt", nullptr);
}

}  // namespace
