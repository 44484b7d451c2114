#pragma once
// What the shop, its banners and its ad button decide without a screen: which rows a tab lists, when a
// product is sold out, the purchase-count label, the shortage toast of each currency, the banner periods
// and the ad button's countdown.
#include <cstdint>
#include <string>
#include <vector>

#include "game/tables/table_records.h"

class PurchaseHistory;
struct AdData;

namespace ShopRules {

constexpr std::int64_t kDAY_MS = 86'400'000;
constexpr int kTEXT_TODAY_COUNT = 1036;
constexpr int kTEXT_TOTAL_COUNT = 1037;
constexpr int kTEXT_SHORT_STONE = 2067;
constexpr int kTEXT_SHORT_CASH = 2046;
constexpr int kTEXT_SHORT_HINT = 2048;

// The currency section holds the Package and Currency tabs; every other tab is the stone section's.
bool IsCurrencyTab(ShopData::kTAB tab);
// The rows of a tab that are offered, by ascending SORT_ORDER: active and with a price item.
std::vector<ShopData> ListedRows(const std::vector<ShopData>& rows, ShopData::kTAB tab);

// The calendar day of a moment in the device's zone (`offsetMs` = local time − server time).
std::int64_t LocalDay(std::int64_t serverMs, std::int64_t offsetMs);
int TotalPurchases(const PurchaseHistory& history, int shopIndex);
int PurchasesOnDay(const PurchaseHistory& history, int shopIndex, std::int64_t day, std::int64_t offsetMs);

// Sold out: a prerequisite never bought, or a total or daily limit reached (the server refuses those).
bool IsSoldOut(const ShopData& row, const PurchaseHistory& history, std::int64_t nowMs,
               std::int64_t offsetMs);

struct CountLabel {
    int m_TextCode = 0;  // 0: no label (no limit)
    int m_Count = 0;
    int m_Max = 0;
};
// The total limit first; else the daily one, counted on today's local day.
CountLabel PurchaseCount(const ShopData& row, const PurchaseHistory& history, std::int64_t nowMs,
                         std::int64_t offsetMs);

bool IsStone(int itemCode);
// The toast for too little of a payment item; 0 for an item the shop does not know how to ask for.
int ShortageToast(int itemCode);

// Both ends inclusive.
bool IsInPeriod(const CurrencySaleData& row, std::int64_t nowMs);
// The first row at `from` or after it whose period holds now; -1 when none.
int NextSaleRow(const std::vector<CurrencySaleData>& rows, int from, std::int64_t nowMs);
// "{label} MM.DD ~ MM.DD" of the period, in UTC.
std::string SalePeriod(const std::string& label, const CurrencySaleData& row);

// The daily ad button: counting down (seconds left) or available; exhausted once the day's count is reached.
struct AdButton {
    bool m_IsCheckAdDT = false;
    double m_RemainAdDT = 0;
    bool m_IsExhausted = false;
};
AdButton RewardedAdState(const AdData& ad, int dailyMax, std::int64_t nowMs);
// "MM:SS" of whole seconds, at least two digits each.
std::string RemainText(double seconds);

}  // namespace ShopRules
