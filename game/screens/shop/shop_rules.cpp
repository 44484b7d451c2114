/*
 * Decides what the shop lists, whether a row can still be bought, and which count, sale period or
 * ad wait it shows. The functions keep no state: rows, purchase history, current time and zone
 * offset come in as arguments, with times in milliseconds. Daily limits rest on LocalDay, which
 * must number the purchases and the present moment with the same offset.
 */
#include "game/screens/shop/shop_rules.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "game/user/purchase_history.h"
#include "game/user/user_data.h"

namespace ShopRules {

bool IsCurrencyTab(ShopData::kTAB tab) {
    return tab == ShopData::kTAB::Package || tab == ShopData::kTAB::Currency;
}

std::vector<ShopData> ListedRows(const std::vector<ShopData>& rows, ShopData::kTAB tab) {
    std::vector<ShopData> listed;
    for (const ShopData& row : rows)
        if (row.TAB == tab && row.ACTIVE && row.PAYMENT.ITEM_CODE != 0)
            listed.push_back(row);
    // The stable sort keeps rows with equal SORT_ORDER in table order.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const ShopData& a, const ShopData& b) { return a.SORT_ORDER < b.SORT_ORDER; });
    return listed;
}

// Rounds down for negative times too. A local time of -1 gives day -1, where plain division would
// give 0 and merge it with the following day.
std::int64_t LocalDay(std::int64_t serverMs, std::int64_t offsetMs) {
    const std::int64_t local = serverMs + offsetMs;
    return local >= 0 ? local / kDAY_MS : -((-local + kDAY_MS - 1) / kDAY_MS);
}

int TotalPurchases(const PurchaseHistory& history, int shopIndex) {
    return history.Count(shopIndex);
}

int PurchasesOnDay(const PurchaseHistory& history, int shopIndex, std::int64_t day, std::int64_t offsetMs) {
    const std::vector<PurchaseEntry>* entries = history.Find(shopIndex);
    if (!entries)
        return 0;
    return static_cast<int>(std::count_if(entries->begin(), entries->end(), [&](const PurchaseEntry& e) {
        return LocalDay(e.DT, offsetMs) == day;
    }));
}

// A row with IF_INDEX set counts as sold out until that other row has been bought at least once. A
// limit of 0 means no limit.
bool IsSoldOut(const ShopData& row, const PurchaseHistory& history, std::int64_t nowMs,
               std::int64_t offsetMs) {
    if (row.IF_INDEX != 0 && TotalPurchases(history, row.IF_INDEX) == 0)
        return true;
    if (row.MAX_PURCHASE > 0 && TotalPurchases(history, row.INDEX) >= row.MAX_PURCHASE)
        return true;
    return row.DAILY_MAX_PURCHASE > 0 &&
           PurchasesOnDay(history, row.INDEX, LocalDay(nowMs, offsetMs), offsetMs) >= row.DAILY_MAX_PURCHASE;
}

// When a row has both limits, the total one is shown. A row with neither gets a default label.
CountLabel PurchaseCount(const ShopData& row, const PurchaseHistory& history, std::int64_t nowMs,
                         std::int64_t offsetMs) {
    if (row.MAX_PURCHASE > 0)
        return {kTEXT_TOTAL_COUNT, TotalPurchases(history, row.INDEX), row.MAX_PURCHASE};
    if (row.DAILY_MAX_PURCHASE > 0)
        return {kTEXT_TODAY_COUNT, PurchasesOnDay(history, row.INDEX, LocalDay(nowMs, offsetMs), offsetMs),
                row.DAILY_MAX_PURCHASE};
    return {};
}

bool IsStone(int itemCode) {
    return itemCode >= 196 && itemCode <= 199;
}

// Returns 0 for an item code that has no shortage text here.
int ShortageToast(int itemCode) {
    if (IsStone(itemCode))
        return kTEXT_SHORT_STONE;
    if (itemCode == 200)
        return kTEXT_SHORT_CASH;
    if (itemCode == 201)
        return kTEXT_SHORT_HINT;
    return 0;
}

// Both ends belong to the period.
bool IsInPeriod(const CurrencySaleData& row, std::int64_t nowMs) {
    return row.UNIXTIME.STDT <= nowMs && nowMs <= row.UNIXTIME.EDDT;
}

// The search includes from itself, and a negative from starts at row 0. Returns -1 when no row
// from there on is in its period.
int NextSaleRow(const std::vector<CurrencySaleData>& rows, int from, std::int64_t nowMs) {
    for (int i = std::max(from, 0); i < static_cast<int>(rows.size()); ++i)
        if (IsInPeriod(rows[i], nowMs))
            return i;
    return -1;
}

namespace {
// Formats the date in UTC, whatever the device zone. tm_mon counts from 0, hence the + 1: time 0
// gives "01.01".
std::string MonthDay(std::int64_t ms) {
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[16];
    std::snprintf(text, sizeof(text), "%02d.%02d", utc.tm_mon + 1, utc.tm_mday);
    return text;
}
}  // namespace

std::string SalePeriod(const std::string& label, const CurrencySaleData& row) {
    return label + " " + MonthDay(row.UNIXTIME.STDT) + " ~ " + MonthDay(row.UNIXTIME.EDDT);
}

AdButton RewardedAdState(const AdData& ad, int dailyMax, std::int64_t nowMs) {
    AdButton state;
    // The daily limit comes first, so an exhausted button carries no waiting time.
    if (ad.SHOP_AD_COUNT >= dailyMax) {
        state.m_IsExhausted = true;
        return state;
    }
    if (ad.SHOP_AD_EDDT != 0) {
        const std::int64_t left = ad.SHOP_AD_EDDT - nowMs;
        state.m_RemainAdDT = static_cast<double>(left / 1000);
        // Less than a whole second no longer counts as waiting: 1500 ms left gives 1 second and
        // true, 999 ms gives 0 and false.
        state.m_IsCheckAdDT = left >= 1000;
    }
    return state;
}

// Drops fractions and does not carry minutes into hours: 3725.9 seconds gives "62:05".
std::string RemainText(double seconds) {
    const long long whole = static_cast<long long>(seconds);
    char text[32];
    std::snprintf(text, sizeof(text), "%02lld:%02lld", whole / 60, whole % 60);
    return text;
}

}  // namespace ShopRules
