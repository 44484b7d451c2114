/*
 * Sends one named event to two services: the string overload of AppEvent checks the name, passes
 * the event to the social log if that is allowed, then to BackendManager. The other overloads,
 * ShopPurchase and OfferwallEvent only work out a name and end up in that overload, so the name
 * check covers them too.
 */
#include "game/services/event_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

#include "game/services/backend_manager.h"
#include "game/services/social_manager.h"
#include "game/tables/table_manager.h"

// A name of 40 characters passes and one of 41 is refused, as is an empty one. The cast to
// unsigned char is needed because std::isalnum is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
bool EventManager::IsValidEventName(std::string_view name) {
    return !name.empty() && name.size() <= kMAX_NAME_LENGTH &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
}

void EventManager::AppEvent(const std::string& name, const EventParams& param, bool isImmediate) {
    if (!IsValidEventName(name)) {
        engine::logWarning("Analytics: event refused, its name is not 1.." +
                           std::to_string(kMAX_NAME_LENGTH) +
                           " of letters, digits and '_': " + name.substr(0, 60));
        return;
    }
    // The social log follows the player's analytics consent as well.
    if (SocialManager::Service() && BackendManager::IsAnalyticsGranted())
        if (SocialManager* social = SocialManager::Instance())
            social->LogAppEvent(name, 0.0f, param, isImmediate);
    // Runs whether or not the social log took the event. The isImmediate flag goes to the social
    // log alone.
    BackendManager::Event(name, param);
}

void EventManager::AppEvent(kEVENT_NAME name) {
    AppEvent(std::string(engine::enumName(name)), {}, false);
}

void EventManager::AppEvent(kEVENT_NAME name, const EventParams& param) {
    EventParams copy;
    for (const auto& [key, value] : param)
        copy.insertOrAssign(key, value);
    AppEvent(std::string(engine::enumName(name)), copy, false);
}

// Sends nothing when the tables are not there, the index has no entry or the entry has no
// LOG_NAME.
void EventManager::ShopPurchase(int shopIndex) {
    const TableManager* tables = TableManager::Instance();
    const ShopData* shop = tables ? tables->GetShopData(shopIndex) : nullptr;
    if (shop && !shop->LOG_NAME.empty())
        AppEvent(shop->LOG_NAME);
}

void EventManager::OfferwallEvent(kOFFERWALL_NAME name) {
    AppEvent(std::string(engine::enumName(name)));
}
