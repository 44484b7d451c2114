/*
 * Drives a game without a window and checks that stepping, taps, back presses, typed text and
 * focus changes arrive at a component. The fixture hangs a Watcher on a tagged root; the driver
 * acts, Watcher records what it sees in update() and the focus callback, and the tests compare its
 * records. Taps by object path also need a resolver, which is set on the class and not on one
 * game, so TearDown() removes it.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/testing/headless_game.h"

using namespace engine;

namespace {

// Records what a game component would see of the driver's actions.
class Watcher : public Component {
    ENGINE_COMPONENT(Watcher, Component)
public:
    std::vector<Vec2> m_Taps;
    int m_Backs = 0;
    std::string m_Typed;
    std::vector<bool> m_Focus;
    void update() override {
        auto* input = Input::current();
        if (input->pointerUp())
            m_Taps.push_back(input->pointerPosition());
        if (input->backPressed())
            ++m_Backs;
        // Text still being composed can change before it is committed, so only committed pieces
        // are added; taking both could count the same input twice.
        for (auto& t : input->text()) {
            if (!t.m_Composition)
                m_Typed += t.m_Text;
        }
    }
    void onApplicationFocus(bool focused) override { m_Focus.push_back(focused); }
};

struct HeadlessGameTest : ::testing::Test {
    HeadlessGame game;
    Watcher* watcher = nullptr;
    GameObject* uiRoot = nullptr;
    void SetUp() override {
        uiRoot = GameObject::create("UIRoot");
        uiRoot->setTag("UIRoot");
        watcher = uiRoot->addComponent<Watcher>();
        GameObject::create("OkButton", GameObject::create("Popup", uiRoot))
            ->transform()
            .setLocalPosition({360, 640, 0});
        game.step();
    }
    void TearDown() override { HeadlessGame::setScreenCentreResolver(nullptr); }
};

TEST_F(HeadlessGameTest, StepUntilReportsWhetherItGotThere) {
    int64_t start = Time::frameCount();
    EXPECT_TRUE(game.stepUntil([&] { return Time::frameCount() >= start + 10; }, 20));
    EXPECT_EQ(Time::frameCount(), start + 10);
    // A condition that never holds uses up the whole limit: 5 more frames after the first 10,
    // hence start + 15.
    EXPECT_FALSE(game.stepUntil([] { return false; }, 5));
    EXPECT_EQ(Time::frameCount(), start + 15);
}

TEST_F(HeadlessGameTest, TapBackTypeAndFocusReachTheGame) {
    game.tap({100, 200});
    game.pressBack();
    game.type("hello");
    game.loseFocus();
    game.regainFocus();
    EXPECT_EQ(watcher->m_Taps, (std::vector<Vec2>{Vec2{100, 200}}));
    EXPECT_EQ(watcher->m_Backs, 1);
    EXPECT_EQ(watcher->m_Typed, "hello");
    // The leading true belongs to neither loseFocus() nor regainFocus(): Watcher is told once that
    // it has focus before the test takes it away.
    EXPECT_EQ(watcher->m_Focus, (std::vector<bool>{true, false, true}));
}

TEST_F(HeadlessGameTest, TapObjectUsesTheInstalledResolver) {
    EXPECT_FALSE(game.tapObject("Popup/OkButton"));
    EXPECT_TRUE(game.log().contains("no screen resolver installed"));
    HeadlessGame::setScreenCentreResolver([](GameObject& o) -> std::optional<Vec2> {
        Vec3 p = o.transform().position();
        return Vec2{p.x, p.y};
    });
    EXPECT_TRUE(game.tapObject("Popup/OkButton"));
    EXPECT_EQ(watcher->m_Taps, (std::vector<Vec2>{Vec2{360, 640}}));
    EXPECT_FALSE(game.tapObject("Popup/Missing"));
    EXPECT_TRUE(game.log().contains("Tap: no active object at 'Popup/Missing'"));
    // Only the parent is switched off and OkButton's own flag is left alone, so the lookup has to
    // respect inactive parents too.
    uiRoot->find("Popup")->setActive(false);
    EXPECT_FALSE(game.tapObject("Popup/OkButton")) << "inactive objects cannot be tapped";
}

}  // namespace
