/*
 * Joins the separate stop lists into the one the runner walks; the order here sets the visiting
 * order and the screenshot numbers.
 */
#include "app/tour/tour_stop.h"

std::vector<TourStop> TourStops() {
    std::vector<TourStop> stops;
    for (auto part :
         {AttendanceStops, MailStops, LobbyStops, TutorialStops, ShopStops, PrivacyStops, MissionStops,
          WardrobeStops, DiaryStops, EpisodeStops, SpeechStops, StoryStops, ReadingStops, SettingStops})
        for (TourStop& stop : part())
            stops.push_back(std::move(stop));
    return stops;
}
