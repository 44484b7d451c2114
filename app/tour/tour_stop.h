#pragma once
// One stop of the screen tour: a screen the lobby and its buttons reach, the one action taken there, and
// how to tell that it worked. Each kind of stop (lobby, notices and mail, navigation panels, episode list,
// story) lists its
// stops in its own file; a later screen adds its stop there.
#include <functional>
#include <string>
#include <vector>

// What the stops share while the tour runs: counts of what the game reported.
struct TourContext {
    int m_Rows = 0;          // story rows shown so far
    int m_ItemsShown = 0;    // entries the item popup has shown
    int m_ItemsGranted = 0;  // goods the mailbox's collects have granted
    int m_Frame = 0;
    // Takes a screenshot of the current stop now, labelled `screen` (a stop that wants more than one look).
    std::function<void(const std::string& screen)> m_Shoot;
};

struct TourStop {
    using Step = std::function<bool(TourContext& context, std::string& detail)>;

    std::string m_Screen;  // the screen's name on the contact sheet and in the event: "UIMail"
    std::string m_Action;  // the action, as a reviewer reads it: "press MailButton"
    // The templates the screen and the way to it are built from; the stop is "not built" while one is
    // missing.
    std::vector<std::string> m_Templates;
    // True once the game is where the action can be taken (optional: then right away).
    Step m_Ready;
    // Takes the action; false, with the reason in `detail`, when it cannot.
    Step m_Act;
    // True once the action's result shows, with what was seen in `detail`.
    Step m_Check;
    // Takes the game back to where the next stop starts (optional), and tells when it is back.
    Step m_Leave;
    Step m_Left;
    // A stop that may be passed by: when `m_Offered` is false the screen is not offered now (the reward popup
    // without an unclaimed reward) and the stop is listed as "not offered".
    Step m_Offered;
    // Frames between the result and the screenshot; below 0 the runner's default (a fading toast wants less).
    int m_ShotFrames = -1;
};

std::vector<TourStop> LobbyStops();
std::vector<TourStop> MailStops();
std::vector<TourStop> WardrobeStops();
std::vector<TourStop> DiaryStops();
std::vector<TourStop> DiaryMemoryStops();  // part of DiaryStops
std::vector<TourStop> DiaryEndingStops();  // after a coverage run: the endings reached, replayed
std::vector<TourStop> EpisodeStops();
std::vector<TourStop> StoryStops();
std::vector<TourStop> SpeechStops();
std::vector<TourStop> ReadingStops();
std::vector<TourStop> SettingStops();
std::vector<TourStop> ShopStops();
std::vector<TourStop> MissionStops();
std::vector<TourStop> AttendanceStops();
std::vector<TourStop> TutorialStops();
std::vector<TourStop> PrivacyStops();
// Every stop, in the order the tour visits them.
std::vector<TourStop> TourStops();
