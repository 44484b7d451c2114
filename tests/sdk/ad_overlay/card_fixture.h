/*
 * Sets up a UI that runs without a window, with a root, a camera and a renderer on a 720 by 1280
 * screen. Derived fixtures hang their cards under the root, step frames and tap objects by name.
 * The label metrics and the screen centre resolver are static settings, so the destructor clears
 * what the constructor installed.
 */
#pragma once
// A headless frame loop with a UI root and camera, where the simulated services' cards are shown and tapped.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/testing/headless_game.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/label.h"
#include "engine/ui/scene_renderer.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"

class CardFixture : public ::testing::Test {
protected:
    CardFixture() {
        engine::ui::Label::setMetrics(&m_Font);
        engine::HeadlessGame::setScreenCentreResolver(engine::ui::screenCentreResolver());
        m_Game.app().setRenderer(std::make_unique<engine::ui::SceneRenderer>(m_Ui, nullptr));
        m_Root = engine::GameObject::create("UI Root");
        m_Root->addComponent<engine::ui::UiRoot>();
        m_Ui.setScreenSize(720, 1280);
        engine::GameObject::create("Camera", m_Root)->addComponent<engine::ui::UiCamera>();
    }
    ~CardFixture() override {
        engine::HeadlessGame::setScreenCentreResolver(nullptr);
        engine::ui::Label::setMetrics(nullptr);
    }

    engine::ui::FixedFontMetrics m_Font;
    engine::HeadlessGame m_Game;
    // Takes the app of m_Game, so it must be declared after m_Game.
    engine::ui::UiSystem m_Ui{m_Game.app()};
    engine::GameObject* m_Root = nullptr;
};
