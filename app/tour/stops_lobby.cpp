// The lobby proper and its top bar: the character's talk and the shop (the settings have their own stops).
#include "app/tour/tour_moves.h"
#include "app/tour/tour_stop.h"
#include "engine/ui/panel.h"
#include "game/screens/lobby/ui_lobby.h"
#include "game/screens/lobby/ui_lobby_character.h"
#include "game/screens/lobby/ui_top_bar.h"
#include "game/tables/constants.h"

namespace {

using TourMoves::Live;

bool AtLobby(TourContext&, std::string& detail) {
    return TourMoves::Shows("UILobby", detail);
}

// A screen that a button of the lobby or the top bar opens over it, and the back key closes.
TourStop Opens(std::string screen, std::string button, std::string path, bool onTopBar) {
    TourStop stop;
    stop.m_Screen = std::move(screen);
    stop.m_Action = "press " + button;
    stop.m_Templates = {std::move(path)};
    stop.m_Ready = AtLobby;
    stop.m_Act = [button, onTopBar](TourContext&, std::string& detail) {
        // The cast gives both branches of the conditional the common type SLayer*. The layer is
        // looked up when the step runs, not when the stop is built.
        SLayer* layer = onTopBar ? static_cast<SLayer*>(Live<UITopBar>()) : Live<UILobby>();
        return TourMoves::Press(layer, button, detail);
    };
    stop.m_Check = [](TourContext&, std::string& detail) {
        std::string shown;
        // Any screen other than the lobby or a popup passes here; the name in m_Screen is not
        // compared. The name shown goes into the detail instead.
        if (TourMoves::Shows("UILobby", shown) || TourMoves::Shows("UIPopUp", shown)) {
            detail = "the lobby stays";
            return false;
        }
        // Keeps the last word of the text that Shows wrote. With no space in it, rfind returns
        // npos, npos + 1 wraps to 0, and the whole text is kept.
        detail = "opened " + shown.substr(shown.rfind(' ') + 1);
        return true;
    };
    stop.m_Leave = [](TourContext&, std::string&) {
        TourMoves::Back();
        return true;
    };
    stop.m_Left = AtLobby;
    return stop;
}

}  // namespace

std::vector<TourStop> LobbyStops() {
    std::vector<TourStop> stops;

    TourStop talk;
    talk.m_Screen = "UILobby";
    talk.m_Action = "press Character";
    talk.m_Ready = AtLobby;
    talk.m_Act = [](TourContext&, std::string& detail) {
        return TourMoves::Press(Live<UILobby>(), "Character", detail);
    };
    talk.m_Check = [](TourContext&, std::string& detail) {
        UILobby* lobby = Live<UILobby>();
        UILobbyCharacter* character = lobby ? lobby->m_Character : nullptr;
        // The bubble counts as showing from an alpha of 0.99, so one still at 0.5 fails. A missing
        // lobby, character or panel gives the same failure.
        if (!character || !character->m_TalkPanel || character->m_TalkPanel->alpha() < 0.99f) {
            detail = "the talk bubble does not show";
            return false;
        }
        detail = "the character talks";
        return true;
    };
    stops.push_back(std::move(talk));

    // The three shop stops load the same template and differ in the top bar button that is
    // pressed, so each entry into the shop is tried.
    stops.push_back(Opens("UIShop (tickets)", "Ticket", Constants::kPATH_UI_SHOP, true));
    stops.push_back(Opens("UIShop (hints)", "Hint", Constants::kPATH_UI_SHOP, true));
    stops.push_back(Opens("UIShop (gems)", "Cash", Constants::kPATH_UI_SHOP, true));
    return stops;
}
