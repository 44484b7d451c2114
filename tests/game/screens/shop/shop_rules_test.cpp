// The shop's rules: listed rows, sold out and purchase counts at their limits, shortage toasts, banner
// periods and the ad button's countdown.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/screens/shop/shop_rules.h"
#include "game/user/purchase_history.h"
#include "game/user/user_data.h"

namespace {

constexpr std::int64_t kHOUR = 3'600'000;
constexpr std::int64_t kNINE_HOURS = 9 * kHOUR;  // the device zone of these cases: +09:00

// Builds an active, priced row on the Package tab, paid in item 200. The defaults leave out each
// restriction: a max or daily of 0 means no purchase limit, and an ifIndex of 0 means no product
// has to be bought first.
ShopData Row(int index, int max = 0, int daily = 0, int ifIndex = 0) {
    ShopData row;
    row.INDEX = index;
    row.ACTIVE = true;
    row.PAYMENT = {200, 10, 0};
    row.TAB = ShopData::kTAB::Package;
    row.MAX_PURCHASE = max;
    row.DAILY_MAX_PURCHASE = daily;
    row.IF_INDEX = ifIndex;
    return row;
}

// Nests product index, then purchase time, then a value P0, P1 and so on. The time is a key, so
// two equal times would merge into one purchase; give each purchase its own time.
PurchaseHistory History(int index, std::vector<std::int64_t> times) {
    nlohmann::ordered_json node = nlohmann::ordered_json::object();
    for (size_t i = 0; i < times.size(); ++i)
        node[std::to_string(index)][std::to_string(times[i])] = "P" + std::to_string(i);
    PurchaseHistory history;
    history.Replace(node);
    return history;
}

// Rows 1 and 2 have sort orders 3 and 1, so they must come out swapped. Rows 3, 4 and 5 each break
// one condition (active, priced, on the asked tab), so a dropped filter shows up as a longer list.
TEST(ShopRules, ATabListsItsActivePricedRowsBySortOrder) {
    std::vector<ShopData> rows = {Row(1), Row(2), Row(3), Row(4), Row(5)};
    rows[0].SORT_ORDER = 3;
    rows[1].SORT_ORDER = 1;
    rows[2].ACTIVE = false;
    rows[3].PAYMENT.ITEM_CODE = 0;
    rows[4].TAB = ShopData::kTAB::Gift;
    const auto listed = ShopRules::ListedRows(rows, ShopData::kTAB::Package);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].INDEX, 2);
    EXPECT_EQ(listed[1].INDEX, 1);
    EXPECT_TRUE(ShopRules::IsCurrencyTab(ShopData::kTAB::Currency));
    EXPECT_FALSE(ShopRules::IsCurrencyTab(ShopData::kTAB::StoneGem));
}

// Half past midnight on the device (+09:00) is 15:30 UTC of the day before: a purchase a minute before 15:00
// UTC was bought yesterday there, one at 15:00 UTC today.
TEST(ShopRules, CountLabelsAndSoldOutAtTheLimitsOnTheDevicesDay) {
    const std::int64_t midnightLocal = 1740873600000 - kNINE_HOURS + 24 * kHOUR;  // 2025-03-03 00:00 +09:00
    const std::int64_t now = midnightLocal + 30 * 60'000;
    struct Case {
        const char* what;
        ShopData row;
        std::vector<std::int64_t> bought;
        int textCode;
        int count;
        bool soldOut;
    } cases[] = {
        {"no limit", Row(7), {now - 10}, 0, 0, false},
        {"total, one left", Row(7, 2), {now - 10}, ShopRules::kTEXT_TOTAL_COUNT, 1, false},
        {"total reached", Row(7, 1), {now - 5 * 24 * kHOUR}, ShopRules::kTEXT_TOTAL_COUNT, 1, true},
        {"daily, bought yesterday",
         Row(7, 0, 1),
         {midnightLocal - 60'000},
         ShopRules::kTEXT_TODAY_COUNT,
         0,
         false},
        {"daily, bought at midnight", Row(7, 0, 1), {midnightLocal}, ShopRules::kTEXT_TODAY_COUNT, 1, true},
        {"daily, two of three",
         Row(7, 0, 3),
         {midnightLocal, now - 1, midnightLocal - 1},
         ShopRules::kTEXT_TODAY_COUNT,
         2,
         false},
    };
    // Both rules read the same history. For "two of three", midnight and now - 1 fall today and
    // midnightLocal - 1 does not, so the count is 2, below 3. A total limit ignores the day: the
    // purchase five days back still uses up a limit of 1.
    for (const Case& c : cases) {
        const PurchaseHistory history = History(7, c.bought);
        const auto label = ShopRules::PurchaseCount(c.row, history, now, kNINE_HOURS);
        EXPECT_EQ(label.m_TextCode, c.textCode) << c.what;
        EXPECT_EQ(label.m_Count, c.count) << c.what;
        EXPECT_EQ(ShopRules::IsSoldOut(c.row, history, now, kNINE_HOURS), c.soldOut) << c.what;
    }
    // Neither row has a purchase limit, so the prerequisite alone decides: product 8 needs 7, and
    // having bought 9 does not unlock it.
    EXPECT_TRUE(ShopRules::IsSoldOut(Row(8, 0, 0, 7), History(9, {1}), now, 0))
        << "prerequisite never bought";
    EXPECT_FALSE(ShopRules::IsSoldOut(Row(8, 0, 0, 7), History(7, {1}), now, 0));
}

TEST(ShopRules, EachCurrencyHasItsShortageToast) {
    // 196 and 199 share one toast, while 195, just below them, and 211 give 0, which stands for no
    // toast.
    const std::pair<int, int> cases[] = {{196, ShopRules::kTEXT_SHORT_STONE},
                                         {199, ShopRules::kTEXT_SHORT_STONE},
                                         {200, ShopRules::kTEXT_SHORT_CASH},
                                         {201, ShopRules::kTEXT_SHORT_HINT},
                                         {211, 0},
                                         {195, 0}};
    for (auto [item, toast] : cases)
        EXPECT_EQ(ShopRules::ShortageToast(item), toast) << item;
}

TEST(ShopRules, ABannerWhosePeriodEndedAMillisecondAgoIsSkipped) {
    CurrencySaleData ended, live;
    ended.UNIXTIME = {100, 1000};
    live.UNIXTIME = {0, 5000};
    const std::vector<CurrencySaleData> rows = {ended, live};
    EXPECT_EQ(ShopRules::NextSaleRow(rows, 0, 1000), 0) << "the end is inclusive";
    // At 1001 row 0 is over, and the search moves on to row 1, which lasts to 5000.
    EXPECT_EQ(ShopRules::NextSaleRow(rows, 0, 1001), 1);
    EXPECT_EQ(ShopRules::NextSaleRow(rows, 2, 1001), -1);
    EXPECT_EQ(ShopRules::NextSaleRow(rows, 0, 5001), -1);
    CurrencySaleData period;
    // The end is 23:59:59 of the last day in UTC, which gives 12.31; at +09:00 the same instant is
    // already 01.01.
    period.UNIXTIME = {1735689600000, 1924991999000};  // 2025-01-01 .. 2030-12-31, UTC
    EXPECT_EQ(ShopRules::SalePeriod("Period", period), "Period 01.01 ~ 12.31");
}

TEST(ShopRules, TheAdButtonCountsDownWholeSecondsUntilTheNextAd) {
    // The limit is 5 ads. 65'500 ms left is 65 whole seconds, shown as 01:05, while 999 ms is 0
    // whole seconds, so nothing counts down. A count of 5 is exhausted and wins over the time
    // still left.
    const std::int64_t now = 1'000'000;
    struct Case {
        AdData ad;
        bool counting;
        bool exhausted;
        std::string shown;
    } cases[] = {{{now + 65'500, 1}, true, false, "01:05"},
                 {{now + 999, 1}, false, false, ""},
                 {{0, 0}, false, false, ""},
                 {{now + 65'500, 5}, false, true, ""}};
    for (const Case& c : cases) {
        const auto state = ShopRules::RewardedAdState(c.ad, 5, now);
        EXPECT_EQ(state.m_IsCheckAdDT, c.counting) << c.ad.SHOP_AD_EDDT;
        EXPECT_EQ(state.m_IsExhausted, c.exhausted) << c.ad.SHOP_AD_COUNT;
        if (c.counting) {
            EXPECT_EQ(ShopRules::RemainText(state.m_RemainAdDT), c.shown);
        }
    }
    EXPECT_EQ(ShopRules::RemainText(247), "04:07");
}

}  // namespace
