// The panels of the lobby's navigation bar: missions, wardrobe, rooms and diary, each left with the bar's
// Lobby button.
#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/core/enum_names.h"
#include "game/screens/lobby/ui_lobby_nav.h"
#include "game/tables/constants.h"

namespace {

using kSTATE = UILobbyNav::kSTATE;

// Reads the live bar on each call. A missing bar and a bar in another state both give false, and
// detail says which, naming the state found.
bool NavAt(kSTATE state, std::string& detail) {
    UILobbyNav* nav = TourMoves::Live<UILobbyNav>();
    if (!nav) {
        detail = "no navigation bar";
        return false;
    }
    if (nav->STATE() != state) {
        detail = "the panel is " + std::string(engine::enumName(nav->STATE()));
        return false;
    }
    return true;
}

// Builds one stop that starts and ends in the Lobby state: ready there, press, compare the bar's
// state, press Lobby, wait for Lobby again.
TourStop Panel(kSTATE state, const char* panelTemplate) {
    // The enumerator's name doubles as the button's name, so renaming a kSTATE value without
    // renaming its button breaks the press.
    const std::string button(engine::enumName(state));
    TourStop stop;
    stop.m_Screen = "UILobbyNav/" + button;
    stop.m_Action = "press " + button;
    stop.m_Templates = {panelTemplate};
    stop.m_Ready = [](TourContext&, std::string& detail) {
        return TourMoves::Shows("UILobby", detail) && NavAt(kSTATE::Lobby, detail);
    };
    // The string is captured by copy because the stop outlives this function.
    stop.m_Act = [button](TourContext&, std::string& detail) {
        return TourMoves::Press(TourMoves::Live<UILobbyNav>(), button, detail);
    };
    stop.m_Check = [state](TourContext&, std::string& detail) {
        if (!NavAt(state, detail))
            return false;
        detail = "the strip shows the panel";
        return true;
    };
    stop.m_Leave = [](TourContext&, std::string& detail) {
        return TourMoves::Press(TourMoves::Live<UILobbyNav>(), "Lobby", detail);
    };
    stop.m_Left = [](TourContext&, std::string& detail) { return NavAt(kSTATE::Lobby, detail); };
    return stop;
}

}  // namespace

// A new panel needs its state and its template path here; Panel supplies the rest.
std::vector<TourStop> NavigationStops() {
    return {Panel(kSTATE::Patrol, Constants::kPATH_UI_MISSION),
            Panel(kSTATE::Wardrobe, Constants::kPATH_UI_WARDROBE),
            Panel(kSTATE::Room, Constants::kPATH_UI_ROOM)};
}
