#pragma once
// The small records that lists of the user record and of the tables are made of.
#include <cstdint>

#include "engine/json/record.h"

struct ItemQtyData {
    int ITEM_CODE = 0;
    int QTY = 0;
    std::int64_t DT = 0;
    STORY_RECORD(ItemQtyData, ITEM_CODE, QTY, DT)
    bool operator==(const ItemQtyData&) const = default;
};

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
