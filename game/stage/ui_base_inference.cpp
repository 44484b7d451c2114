/*
 * Turns a pointer release into the INDEX of the answer area under it. UpdateUI stores the areas,
 * and a fixed step that sees a release scales the pointer to game units and lets FindArea choose
 * what OnSelected receives.
 */
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "game/frame/game_manager.h"
#include "game/stage/ui_base_layers.h"

void UIBaseInference::UpdateUI(const std::string& imageName, const std::vector<VNInferenceData>& list) {
    m_List = list;
    EnableDirection(true);
    Show();
}

const VNInferenceData* UIBaseInference::FindArea(float x, float y) const {
    for (const VNInferenceData& area : m_List) {
        // The left and top edges belong to an area, the right and bottom ones do not, so a point
        // on the border of two touching areas matches just one. Where areas overlap, the first in
        // the list wins.
        if (area.X <= x && x < area.X + area.WIDTH && area.Y <= y && y < area.Y + area.HEIGHT)
            return &area;
    }
    return nullptr;
}

void UIBaseInference::fixedUpdate() {
    engine::App* app = engine::App::current();
    if (!app || !CacheGameObject().activeInHierarchy())
        return;
    const engine::Input& input = app->input();
    if (!input.pointerUpInFixedStep())
        return;
    const engine::ScreenSize device = app->platform().screenSize();
    // Both sizes are divisors below.
    if (device.m_Width <= 0 || device.m_Height <= 0)
        return;
    const engine::Vec2 game =
        GameManager::HasInstance() ? GameManager::Instance()->GameScreenSize : engine::Vec2{720, 1280};
    // The pointer counts from the bottom left in device pixels; the areas from the top left in game units.
    const engine::Vec2 p = input.pointerPosition();
    const float x = p.x * game.x / static_cast<float>(device.m_Width);
    // On a 1080 x 1920 device with a 720 x 1280 game screen, a pointer at (540, 1440) gives x =
    // 360 and y = 480 * 1280 / 1920 = 320.
    const float y =
        (static_cast<float>(device.m_Height) - p.y) * game.y / static_cast<float>(device.m_Height);
    if (const VNInferenceData* area = FindArea(x, y))
        OnSelected(area->INDEX);
}
