#include "app/tour/tour_stop.h"

std::vector<TourStop> TourStops() {
    std::vector<TourStop> stops;
    for (auto part : {MailStops, LobbyStops, NavigationStops, DiaryStops, EpisodeStops, SpeechStops, StoryStops})
        for (TourStop& stop : part())
            stops.push_back(std::move(stop));
    return stops;
}
