// Merging a late-game player's full record (200 mails, 100 clears, 50 items) and a typical partial answer
// (a story clear: items, one clear with its choices, favor, server time). The baseline is parsing the same
// text alone, so the ratio shows what the merge rules add.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "game/user/data_manager.h"

namespace {

// Builds the record as a JSON tree and returns it as text, so the parse baseline and the merge
// start from the same input.
std::string lateGameRecord() {
    using engine::json::Value;
    Value root = Value::object();
    root["DT"] = 1'800'000'000'000;
    root["NAME"] = "Mina";
    Value items = Value::object();
    // Keys run from 200 to 249 and repeat the ITEM_CODE inside. Quantities rise by ten, so item
    // 211 holds 110.
    for (int i = 0; i < 50; ++i)
        items[std::to_string(200 + i)] = {{"ITEM_CODE", 200 + i}, {"QTY", 10 * i}, {"DT", 1'800'000'000'000}};
    root["ITEM"] = items;
    root["USED_ITEM"] = items;
    Value clear = Value::object();
    for (int i = 0; i < 100; ++i)
        clear[std::to_string(100 + i)] = {{"INDEX", 100 + i},
                                          {"ROUND", 1},
                                          {"DT", 1'800'000'000'000},
                                          {"SELECT", {{"31", "1"}, {"32", "1"}, {"33", "1"}, {"DT", "1"}}}};
    Value favor = Value::object();
    for (int i = 1; i <= 6; ++i)
        favor[std::to_string(i)] = {{"INDEX", i}, {"QTY", 40 * i}};
    root["STORY"] = {{"ROUND", 1}, {"SCENE_NUMBER", 40}, {"CLEAR", clear}, {"FAVOR", favor},
                     {"CRITICAL", {{"12", true}, {"13", false}}}};
    Value mail = Value::object();
    for (int i = 0; i < 200; ++i) {
        // The ids do not fit in 32 bits, hence the 64-bit type. They serve both as the key, in
        // text form, and as MAIL_ID.
        std::int64_t id = 9'000'000'000'000 + i;
        mail[std::to_string(id)] = {
            {"MAIL_ID", id},
            {"TYPE", 0},
            {"STDT", 0},
            {"EDDT", 0},
            {"OPEN_DT", i % 2 ? 1'800'000'000'000 : 0},
            {"LOCALIZATION", {{{"LANGUAGE", "Korean"}, {"TITLE", "보상"}, {"MESSAGE", "선물이 도착했어요"}}}},
            {"REWARD", {{{"ITEM_CODE", 200}, {"QTY", 5}}}}};
    }
    root["MAIL"] = mail;
    return engine::json::dump(root);
}

// Its entries hit keys the full record already has: item 200 goes from 0 to 520, item 211 from 110
// to 3, favor 2 from 80 to 95, and clear 150 exists too. The merge therefore meets existing
// entries and not just new ones.
constexpr const char* kCLEAR_ANSWER = R"({"DT":1800000000500,
  "OBTAIN_ITEM":{"200":{"ITEM_CODE":200,"QTY":520}},
  "ITEM":{"200":{"ITEM_CODE":200,"QTY":520,"DT":1800000000500},"211":{"ITEM_CODE":211,"QTY":3,"DT":1800000000500}},
  "STORY":{"CLEAR":{"150":{"INDEX":150,"ROUND":1,"DT":1800000000500,"SELECT":{"41":"1","42":"1","DT":"1"}}},
           "FAVOR":{"2":{"INDEX":2,"QTY":95}},"SCENE_NUMBER":41},
  "SERVER":{"DT":1800000000500}})";

void BM_ParseOnlyFullRecord(benchmark::State& state) {
    std::string text = lateGameRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::json::parse(text));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}

void BM_SetUserDataFullRecord(benchmark::State& state) {
    // Messages below Error are silenced, so log output does not count as merge time.
    engine::setLogLevel(engine::LogLevel::Error);
    // Parsed once outside the loop. The timed part is the merge alone, to be set against the parse
    // baseline.
    auto node = *engine::json::parse(lateGameRecord());
    // One manager serves all passes, so from the second pass on the record is set over one that is
    // already loaded.
    DataManager data;
    for (auto _ : state) {
        data.SetUserData(node, SettingData::kLOGIN_TYPE::Guest);
        benchmark::DoNotOptimize(data.GetUserData());
    }
}

void BM_PartialClearAnswer(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    DataManager data;
    data.SetServerDT(1);
    // The full record is loaded before timing, so each partial answer is applied to a large state.
    // After the first pass that state already holds the answer's values, and later passes merge
    // the same numbers again.
    data.SetUserData(*engine::json::parse(lateGameRecord()), SettingData::kLOGIN_TYPE::Guest);
    auto answer = *engine::json::parse(kCLEAR_ANSWER);
    for (auto _ : state) {
        // Each pass works on its own copy, so nothing the two calls do to it can carry over to the
        // next pass. The cost of copying is part of the measured time.
        auto copy = answer;
        auto gained = data.ParseToObtainItem(engine::json::member(copy, "OBTAIN_ITEM"));
        data.ApplyPartialUpdate(copy);
        benchmark::DoNotOptimize(gained);
    }
}

void BM_ParseOnlyPartialClearAnswer(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::json::parse(kCLEAR_ANSWER));
}

}  // namespace

// Each baseline is registered directly before the merge it belongs to, so the two appear next to
// each other in the output.
BENCHMARK(BM_ParseOnlyFullRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetUserDataFullRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseOnlyPartialClearAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartialClearAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
