#pragma once
// The play events: episodes played and cleared, choices taken, missions, shop entries bought, offerwall
// rewards. Each goes to the social SDK's app-event log (paced by SocialManager) and to the analytics
// service (BackendManager::Event), in that order. No event carries personal data.
#include <string>
#include <string_view>

#include "engine/core/enum_names.h"
#include "game/frame/singleton_object.h"
#include "game/services/event_params.h"

class EventManager : public SingletonObject<EventManager> {
public:
    enum class kEVENT_NAME {
        MISSION_PLAY = 0,
        MISSION_TIME_GEM = 1,
        MISSION_TIME_AD = 2,
        MISSION_REWARD_GEM = 3,
        MISSION_REWARD_AD = 4  // never sent
    };
    STORY_ENUM_NAMES_IN_CLASS(kEVENT_NAME, MISSION_PLAY, MISSION_TIME_GEM, MISSION_TIME_AD,
                              MISSION_REWARD_GEM, MISSION_REWARD_AD)
    enum class kOFFERWALL_NAME { OFFERWALL_SDK = 0, MOOR_OFFER = 1 };
    STORY_ENUM_NAMES_IN_CLASS(kOFFERWALL_NAME, OFFERWALL_SDK, MOOR_OFFER)

    // Both services take names of 1..40 letters, digits and '_'; any other name is refused with a warning.
    static constexpr size_t kMAX_NAME_LENGTH = 40;
    static bool IsValidEventName(std::string_view name);

    void AppEvent(const std::string& name, const EventParams& param, bool isImmediate);
    void AppEvent(const std::string& name) { AppEvent(name, {}, false); }
    void AppEvent(kEVENT_NAME name);
    void AppEvent(kEVENT_NAME name, const EventParams& param);

    // "<file>_PLAY" when a story is entered, "<file>_CLEAR" when it is left finished (not given up, not a
    // replay).
    void EpisodePlayEvent(const std::string& directionName) { AppEvent(directionName + "_PLAY"); }
    void EpisodeClearEvent(const std::string& directionName) { AppEvent(directionName + "_CLEAR"); }
    // A free / a paid choice taken outside replays; a paid one is followed by EpisodePaySelect.
    void EpisodeSelect(const std::string& directionName) { AppEvent(directionName + "_SELECT"); }
    void EpisodeSelectGem(const std::string& directionName) { AppEvent(directionName + "_SELECT_GEM"); }
    void EpisodePaySelect() { AppEvent("EpisodePaySelect"); }
    // After the server confirmed a purchase: the shop entry's LOG_NAME, nothing when it has none.
    void ShopPurchase(int shopIndex);
    // When an offerwall reports a reward above 0.
    void OfferwallEvent(kOFFERWALL_NAME name);
};
