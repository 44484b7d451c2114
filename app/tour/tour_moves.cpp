#include "app/tour/tour_moves.h"

#include "app/run_watchers.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/frame/s_layer.h"

namespace TourMoves {

bool Press(SLayer* layer, const std::string& button, std::string& detail) {
    if (!layer) {
        detail = "the screen is not open";
        return false;
    }
    // "Parent/Button": the button below the object at that path.
    engine::GameObject* root = &layer->gameObject();
    std::string name = button;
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

}  // namespace TourMoves
