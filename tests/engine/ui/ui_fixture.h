#pragma once
// A scene with a UI root for 720 x 1280 and a UI camera, driven by hand.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/gfx/atlas.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"

namespace engine::ui::testing {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Label::setMetrics(&m_Font);
        m_Root = GameObject::create("UI Root");
        m_Root->addComponent<UiRoot>();
        GameObject::create("UI Camera", m_Root)->addComponent<UiCamera>(CameraKind::Interface);
        m_Ui = std::make_unique<UiSystem>(m_Scene, 720, 1280);
    }
    ~UiFixture() override {
        m_Ui.reset();
        m_Scene.destroyAll();
        Label::setMetrics(nullptr);
    }

    GameObject* make(const char* name, GameObject* parent = nullptr, Vec3 position = {}) {
        GameObject* o = GameObject::create(name, parent ? parent : m_Root);
        o->transform().setLocalPosition(position);
        return o;
    }
    // Screen pixels of a virtual point (720 x 1280 screen: one pixel per unit, origin bottom-left).
    static Vec2 screen(float x, float y) { return {360.0f + x, 640.0f + y}; }

    // A 64 x 64 atlas: "box" 32 x 16 at (0, 0) with 4-pixel borders, "icon" 16 x 16 at (32, 0).
    static gfx::AtlasPtr atlas() {
        auto texture = gfx::Texture::create(64, 64, "Test");
        texture->fill({255, 255, 255, 255});
        std::vector<gfx::SpriteRect> sprites;
        gfx::SpriteRect box;
        box.m_Name = "box", box.m_Width = 32, box.m_Height = 16;
        box.m_Left = box.m_Right = box.m_Top = box.m_Bottom = 4;
        sprites.push_back(box);
        gfx::SpriteRect icon;
        icon.m_Name = "icon", icon.m_X = 32, icon.m_Width = 16, icon.m_Height = 16;
        sprites.push_back(icon);
        return gfx::Atlas::make("Test", texture, sprites);
    }

    FixedFontMetrics m_Font;  // size 20: ASCII 10 wide, Hangul 20, lines 25
    Scene m_Scene;
    GameObject* m_Root = nullptr;
    std::unique_ptr<UiSystem> m_Ui;
};

}  // namespace engine::ui::testing
