// The toolkit inside a real frame loop: the toolkit step runs tweens, input reaches buttons, and the test
// driver taps objects by name through the screen-centre seam.
#include <gtest/gtest.h>

#include "engine/testing/headless_game.h"
#include "engine/ui/button.h"
#include "engine/ui/scene_renderer.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

TEST(HeadlessDriver, TapsNamedObjectsAndStepsTweensInTheFrameLoop) {
    HeadlessSettings settings;
    settings.m_Screen = {1080, 2340};  // a tall phone: virtual height 1560
    HeadlessGame game(settings);
    HeadlessGame::setScreenCentreResolver(screenCentreResolver());
    UiSystem ui(game.app());
    game.app().setRenderer(std::make_unique<SceneRenderer>(ui, nullptr));

    GameObject* root = GameObject::create("UI Root");
    root->addComponent<UiRoot>();
    ui.setScreenSize(1080, 2340);
    GameObject::create("Camera", root)->addComponent<UiCamera>();
    GameObject* popup = GameObject::create("Popup", root);
    GameObject* ok = GameObject::create("OkButton", popup);
    ok->transform().setLocalPosition({200, -700, 0});
    ok->addComponent<TextureWidget>()->setSize(120, 60);
    ok->addComponent<TouchArea>()->fitToWidgets();
    int clicks = 0;
    ok->addComponent<Button>()->addOnClick([&] { ++clicks; });
    TweenPosition::begin(*popup, 0.5f, {0, 10, 0});

    game.step(40);
    EXPECT_FLOAT_EQ(popup->transform().localPosition().y, 10.0f);
    EXPECT_TRUE(game.tapObject("Popup/OkButton"));
    game.step();
    EXPECT_EQ(clicks, 1);
    HeadlessGame::setScreenCentreResolver(nullptr);
}

}  // namespace
}  // namespace engine::ui
