#pragma once
// The frame loop's drawing step for a toolkit scene: builds the draw list from the widgets and hands it to
// a render target (window, offscreen surface or none).
#include <functional>
#include <memory>
#include <optional>

#include "engine/app/renderer.h"
#include "engine/core/math.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/renderer.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class UiSystem;

class SceneRenderer final : public engine::Renderer {
public:
    SceneRenderer(UiSystem& ui, std::unique_ptr<gfx::Renderer> target);
    void render(Scene& scene) override;

    gfx::Renderer& target() { return *m_Target; }
    const gfx::DrawList& lastDrawList() const { return m_List; }

private:
    UiSystem& m_Ui;
    std::unique_ptr<gfx::Renderer> m_Target;
    gfx::DrawList m_List;
};

// For the headless test driver: resolves an object's screen centre through the current toolkit
// (HeadlessGame::setScreenCentreResolver(ui::screenCentreResolver())).
std::function<std::optional<engine::Vec2>(GameObject&)> screenCentreResolver();

}  // namespace engine::ui
