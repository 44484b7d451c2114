// The bot's way through the tour: a tap where a player looks, the lifted control, as real input.
#include <optional>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"
#include "game/screens/tutorial/tutorial_screens.h"
#include "game/screens/tutorial/ui_tutorial.h"

namespace TutorialScreens {

void AddBotActions(std::map<std::string, std::function<bool(SLayer*)>>& actions) {
    actions["UITutorial"] = [](SLayer* top) {
        auto* tour = static_cast<UITutorial*>(top);
        engine::App* app = engine::App::current();
        engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
        if (!app || !ui || tour->IsClearing())
            return false;
        std::optional<engine::ui::Vec2> point;
        if (engine::GameObject* target = tour->ObjectTarget())
            point = ui->screenCenterOf(*target);
        if (!point) {
            const engine::ScreenSize screen = app->platform().screenSize();
            point = engine::ui::Vec2{screen.m_Width * 0.5f, screen.m_Height * 0.5f};
        }
        // It goes in with the frame's input: the tour's full-screen touch area takes it.
        app->injectedInput().tap({point->x, point->y});
        return true;
    };
}

}  // namespace TutorialScreens
