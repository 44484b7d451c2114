#pragma once
// What the tour's stops do with the game: press a screen's button by its object name, press the back key
// and tap the stage through the frame's input, and ask what the player looks at.
#include <string>

#include "game/frame/game_manager.h"

class SLayer;
struct TourContext;

namespace TourMoves {

// An episode a stop has started and watches to its end.
struct EpisodeWatch {
    bool m_Played = false;   // the episode has been seen playing
    bool m_Shot = false;     // its screenshot is taken
    int m_RowsAtStart = -1;  // rows the run had shown when the episode started (-1: not yet seen)
    void Reset() { *this = EpisodeWatch(); }
};

// The live layer of that class, or nothing.
template <class T>
T* Live() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetObject<T>() : nullptr;
}

// Presses the active button named `button` below the layer (its click handlers run as a touch would);
// "Parent/Button" looks for it below the object at that path.
bool Press(SLayer* layer, const std::string& button, std::string& detail);
// The back key, delivered with the next frame's input.
void Back();
// True while the lobby's arrival banners show; passes them with the back key every `everyFrames` frames
// (they come again at each arrival in the lobby, and each stop leaving them behind passes them the same way).
bool PassArrivalBanners(int frame, int everyFrames = 30);
// A tap on the stage above the text box, with the next frames' input.
void TapStage();
// True when the player looks at `screen`; otherwise `detail` names what is shown.
bool Shows(const std::string& screen, std::string& detail);
// The active object at `path` below the layer.
bool IsActive(SLayer* layer, const std::string& path);
// True while the story stage shows: plays it on (a tap or the first option every 20 frames) and takes one
// screenshot labelled `label` once its second row is up.
bool PlayEpisodeOn(TourContext& context, EpisodeWatch& watch, const std::string& label);

}  // namespace TourMoves
