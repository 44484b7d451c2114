// The record mapper on a 1 MB table (a JSON array of item records), against parsing alone.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/json/record.h"

namespace {

// Filled with braces, as in {200, 10}, so the field order matters: code first, then quantity.
struct ItemQty {
    int ITEM_CODE = 0;
    std::int64_t QTY = 0;
    STORY_RECORD(ItemQty, ITEM_CODE, QTY)
};

// Mixes integers, text, floating point, a flag, a list of numbers and a list of nested records, so
// one row exercises each of these conversions.
struct ItemRow {
    int INDEX = 0;
    int ITEM_CODE = 0;
    int TYPE = 0;
    std::string NAME;
    std::string ICON;
    float RATE = 0;
    double PRICE = 0;
    bool IS_SHOW = false;
    std::int64_t STDT = 0;
    std::int64_t EDDT = 0;
    std::vector<int> TAGS;
    std::vector<ItemQty> REWARD;
    STORY_RECORD(ItemRow, INDEX, ITEM_CODE, TYPE, NAME, ICON, RATE, PRICE, IS_SHOW, STDT, EDDT, TAGS, REWARD)
};

// Built on the first call and shared by the table benchmarks, so parsing, reading and writing are
// measured on the same rows.
const std::string& table() {
    static const std::string text = [] {
        std::vector<ItemRow> rows;
        std::size_t size = 0;
        // The row count follows from the text size: the loop ends after the first row that brings
        // the sum to 1,048,576 bytes or more.
        for (int i = 0; size < (1u << 20); ++i) {
            ItemRow row;
            row.INDEX = i;
            row.ITEM_CODE = 100 + i % 300;
            row.TYPE = i % 7;
            // The Korean letters take three bytes each in UTF-8, so every row carries multi-byte
            // text.
            row.NAME = "아이템 " + std::to_string(i);
            row.ICON = "Atlas/Item/ICON_" + std::to_string(i % 50);
            row.RATE = 0.25f * (i % 9);
            row.PRICE = 1.99 * (i % 13);
            row.IS_SHOW = i % 2 == 0;
            row.STDT = 1700000000000 + i;
            row.EDDT = 1800000000000 + i;
            row.TAGS = {i % 3, i % 5};
            row.REWARD = {{200, 10 + i % 4}, {211, 1}};
            // The row is serialised here just to learn its length, with one byte more for the
            // separator. This has to come before the row is moved into the list.
            size += engine::json::writeRecord(row).size() + 1;
            rows.push_back(std::move(row));
        }
        return engine::json::writeRecordList(rows);
    }();
    return text;
}

void parseOnly(benchmark::State& state) {
    const std::string& text = table();
    for (auto _ : state) {
        auto value = engine::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void readTable(benchmark::State& state) {
    const std::string& text = table();
    std::size_t rows = 0;
    for (auto _ : state) {
        auto list = engine::json::readRecordList<ItemRow>(text);
        // A failed read sets the count to 0, so the "rows" counter shows whether the timed work
        // produced any records.
        rows = list ? list->size() : 0;
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["bytes"] = static_cast<double>(text.size());
}

void writeTable(benchmark::State& state) {
    // The rows are decoded once before the loop, so only serialising is timed. The throughput
    // below is based on the size of the source table.
    auto rows = *engine::json::readRecordList<ItemRow>(table());
    for (auto _ : state) {
        std::string text = engine::json::writeRecordList(rows);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table().size()));
}

// One record whose map and list grow from 1,000 to 32,000 entries: reading should grow 32 times.
struct BigRecord {
    std::map<std::string, ItemQty> ITEMS;
    std::vector<ItemQty> LOG;
    STORY_RECORD(BigRecord, ITEMS, LOG)
};

std::string bigRecordText(int entries) {
    BigRecord record;
    for (int i = 0; i < entries; ++i) {
        // Starting at 100000 keeps every key at six digits, up to 131999 for 32,000 entries. Text
        // order in the map then equals numeric order.
        record.ITEMS[std::to_string(100000 + i)] = {i, i * 3};
        record.LOG.push_back({i, i});
    }
    return engine::json::writeRecord(record);
}

void readBigRecord(benchmark::State& state) {
    const std::string text = bigRecordText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto record = engine::json::readRecord<BigRecord>(text);
        benchmark::DoNotOptimize(record);
    }
}

void parseBigRecord(benchmark::State& state) {
    const std::string text = bigRecordText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto value = engine::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
}

// The same two sizes are used for parsing alone, so growth that shows up here and not there comes
// from the mapping step.
BENCHMARK(readBigRecord)->Arg(1000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(parseBigRecord)->Arg(1000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(readTable)->Unit(benchmark::kMillisecond);
BENCHMARK(writeTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
