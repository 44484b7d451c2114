/*
 * Rebuilds the draw list through the toolkit on each render and passes it to the target; a
 * separate resolver looks up screen centres.
 */
#include "engine/ui/scene_renderer.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

// A null target becomes a NullRenderer, so m_Target can be dereferenced without a check.
SceneRenderer::SceneRenderer(UiSystem& ui, std::unique_ptr<gfx::Renderer> target)
    : m_Ui(ui), m_Target(target ? std::move(target) : std::make_unique<gfx::NullRenderer>()) {}

void SceneRenderer::render(Scene&) {
    m_Ui.buildDrawList(m_List);
    m_Target->render(m_List);
}

std::function<std::optional<engine::Vec2>(GameObject&)> screenCentreResolver() {
    return [](GameObject& object) -> std::optional<engine::Vec2> {
        // Looked up at each call, so the resolver may be created before any toolkit exists.
        UiSystem* ui = UiSystem::current();
        if (!ui)
            return std::nullopt;
        auto at = ui->screenCenterOf(object);
        if (!at)
            return std::nullopt;
        return engine::Vec2{at->x, at->y};
    };
}

}  // namespace engine::ui
