/*
 * Gives the stops their ways to act on the running game and to see what it shows. Back and
 * TapStage go through the app's injected input, while Press clicks the button component directly.
 * Checks that fail leave a reason in `detail`, which the runner adds to the booked outcome.
 */
#include "app/tour/tour_moves.h"

#include "app/run_watchers.h"
#include "app/tour/tour_stop.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/frame/s_layer.h"
#include "game/screens/episode/lobby_game.h"

namespace TourMoves {

bool Press(SLayer* layer, const std::string& button, std::string& detail) {
    if (!layer) {
        detail = "the screen is not open";
        return false;
    }
    // "Parent/Button": the button below the object at that path.
    engine::GameObject* root = &layer->gameObject();
    std::string name = button;
    // The last slash splits path from name: "A/B/Close" looks for "Close" below the object at
    // "A/B". A path that is not found leaves root null and ends in the same "no active button"
    // answer.
    if (auto slash = button.rfind('/'); slash != std::string::npos) {
        root = root->find(button.substr(0, slash));
        name = button.substr(slash + 1);
    }
    engine::GameObject* found = root ? FindButton(root, name) : nullptr;
    if (!found) {
        detail = "no active button " + button + " on " + std::string(layer->type().m_Name);
        return false;
    }
    found->getComponent<engine::ui::Button>()->click();
    return true;
}

void Back() {
    if (engine::App* app = engine::App::current())
        app->injectedInput().back();
}

bool PassArrivalBanners(int frame, int everyFrames) {
    std::string ignored;
    if (!Shows("UICurrencySalePopUp", ignored))
        return false;
    // Still true on frames without a press, so the caller keeps waiting. With 30, frames 60 and 90
    // send the back key and those between only wait; everyFrames must not be 0.
    if (frame % everyFrames == 0)
        Back();
    return true;
}

void TapStage() {
    engine::App* app = engine::App::current();
    if (!app)
        return;
    const engine::ScreenSize screen = app->platform().screenSize();
    app->injectedInput().tap({screen.m_Width * 0.5f, screen.m_Height * 0.78f});
}

bool Shows(const std::string& screen, std::string& detail) {
    const std::string shown = CurrentScreen();
    if (shown == screen)
        return true;
    detail = "the screen shows " + (shown.empty() ? std::string("nothing") : shown);
    return false;
}

bool IsActive(SLayer* layer, const std::string& path) {
    engine::GameObject* object = layer ? layer->gameObject().find(path) : nullptr;
    return object && object->activeInHierarchy();
}

bool PlayEpisodeOn(TourContext& context, EpisodeWatch& watch, const std::string& label) {
    // False both before the episode opens and after it ends; m_Played lets the caller tell the two
    // apart.
    if (LobbyGame::StageScreen().empty())
        return false;
    watch.m_Played = true;
    // m_Rows counts over the whole tour, so the start value is kept: starting at 7, the shot waits
    // for 9 rows and then for a frame such as 30 or 50, halfway between the moves at multiples of
    // 20.
    if (watch.m_RowsAtStart < 0)
        watch.m_RowsAtStart = context.m_Rows;
    // The shot once the episode's second row is up, between two taps.
    if (!watch.m_Shot && context.m_Shoot && context.m_Rows >= watch.m_RowsAtStart + 2 &&
        context.m_Frame % 20 == 10) {
        watch.m_Shot = true;
        context.m_Shoot(label);
    }
    if (context.m_Frame % 20 == 0)
        LobbyGame::BotStoryMove("first");
    return true;
}

}  // namespace TourMoves
