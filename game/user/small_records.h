#pragma once
// The small records that lists of the user record are made of (ItemQtyData is the tables' own).
#include <cstdint>

#include "engine/json/record.h"
#include "game/tables/table_records.h"

inline bool operator==(const ItemQtyData& a, const ItemQtyData& b) {
    return a.ITEM_CODE == b.ITEM_CODE && a.QTY == b.QTY && a.DT == b.DT;
}

struct IndexQtyData {
    int INDEX = 0;
    int QTY = 0;
    STORY_RECORD(IndexQtyData, INDEX, QTY)
    bool operator==(const IndexQtyData&) const = default;
};

struct IndexTimeData {
    int INDEX = 0;
    std::int64_t DT = 0;
    STORY_RECORD(IndexTimeData, INDEX, DT)
    bool operator==(const IndexTimeData&) const = default;
};
