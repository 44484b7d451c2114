/*
 * Turns the package's two offerwall records into plain structs. Each Load begins with a
 * default-constructed setting and lets Read overwrite single fields, so a caller gets a complete
 * object even from a missing or malformed record and learns of the trouble only from the log.
 */
#include "game/shop/offerwall_setting.h"

#include "engine/core/log.h"
#include "engine/res/settings.h"

#include <type_traits>

namespace {

using engine::json::Value;

// An absent key leaves `out` as it was and logs nothing; a value of the wrong type leaves it too,
// with a warning. Any T other than bool and int is tested as a string, so a further field type
// needs its own branch here.
template <class T>
void Read(const Value& record, const char* recordName, const char* key, T& out) {
    auto found = record.find(key);
    if (found == record.end())
        return;
    bool fits = false;
    if constexpr (std::is_same_v<T, bool>)
        fits = found->is_boolean();
    else if constexpr (std::is_same_v<T, int>)
        fits = found->is_number_integer();
    else
        fits = found->is_string();
    if (!fits) {
        engine::logWarning(std::string(recordName) + ": " + key + " has the wrong type; the default is kept");
        return;
    }
    out = found->get<T>();
}

}  // namespace

OfferwallSetting OfferwallSetting::Load() {
    OfferwallSetting setting;
    std::optional<Value> record = engine::loadSettings("OfferwallSetting");
    if (!record || !record->is_object()) {
        engine::logWarning("No OfferwallSetting record: no offerwall is offered");
        return setting;
    }
    Read(*record, "OfferwallSetting", "m_FlagOfOfferwall", setting.m_FlagOfOfferwall);
    auto list = record->find("m_ListOfOfferwallSettingData");
    if (list == record->end())
        return setting;
    if (!list->is_array()) {
        engine::logWarning(
            "OfferwallSetting: m_ListOfOfferwallSettingData is not a list; no offerwall is offered");
        return setting;
    }
    for (const Value& entry : *list) {
        if (!entry.is_object()) {
            engine::logWarning("OfferwallSetting: an entry that is not a record is left out");
            continue;
        }
        OfferwallSettingData data;
        Read(entry, "OfferwallSetting", "TYPE", data.TYPE);
        Read(entry, "OfferwallSetting", "KOREAN", data.KOREAN);
        Read(entry, "OfferwallSetting", "ETC", data.ETC);
        // Added even when a field was refused: an entry with TYPE "1" as text and KOREAN true is
        // kept as TYPE 0, KOREAN true. The record's order is preserved, since it is the display
        // order.
        setting.m_ListOfOfferwallSettingData.push_back(data);
    }
    return setting;
}

OfferwallSdkSetting OfferwallSdkSetting::Load() {
    OfferwallSdkSetting setting;
    std::optional<Value> record = engine::loadSettings("OfferwallSdkSetting");
    if (!record || !record->is_object()) {
        engine::logWarning("No OfferwallSdkSetting record: the offerwall has no placement");
        return setting;
    }
    Read(*record, "OfferwallSdkSetting", "m_PlacementNameOfStandalone", setting.m_PlacementNameOfStandalone);
    Read(*record, "OfferwallSdkSetting", "m_PlacementNameOfAndroid", setting.m_PlacementNameOfAndroid);
    Read(*record, "OfferwallSdkSetting", "m_PlacementNameOfIOS", setting.m_PlacementNameOfIOS);
    return setting;
}
