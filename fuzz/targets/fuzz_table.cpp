// The game table readers on any text: a table is a JSON array of rows read by field name into records, the
// way UtilManager reads every table of the scripts bundle.
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/json/record.h"
#include "game/tables/table_records.h"

namespace {

template <class T>
void readTable(std::string_view text) {
    if (auto rows = engine::json::readRecordList<T>(text, "table"))
        (void)engine::json::writeRecordList(*rows);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readTable<ItemData>(text);
    readTable<ShopData>(text);
    readTable<CharacterData>(text);
    readTable<MissionData>(text);
    readTable<RandomItemData>(text);
    readTable<TutorialData>(text);
    readTable<CurrencySaleData>(text);
    readTable<LobbyCharData>(text);
    return 0;
}
