/*
 * Runs screen effects on a stage layer and checks how each one ends, both by itself and when cut
 * short. UpdateUI takes a picture name, an effect and a duration in seconds; IsEnableDirection
 * stays up while the effect runs, game.step moves it on, and FinishDirection ends it early.
 * Results are read from the overlay widget, or from the stage camera for shaking. Step counts
 * follow from frames of 1/60 s, so a 0.5 s effect lasts about 30.
 */
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/animation.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "game/screens/story/director_templates.h"
#include "game/stage/effect/ui_custom_screen_eff.h"
#include "game/stage/effect/ui_screen_effect.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

using kEFFECT = VNScreenData::kEFFECT;

struct ScreenEffectTest : StageFixture {
    UIScreenEffect* layer = nullptr;
    std::unique_ptr<engine::ui::UiSystem> ui;  // steps the flash animation

    void SetUp() override {
        StageFixture::SetUp();
        ui = std::make_unique<engine::ui::UiSystem>(game.app());
        DirectorTemplates::Register();
        // The one picture registered here; a name such as fx_missing therefore finds nothing.
        pictures["Textures/ScreenEffect/fx_rain.png"] = engine::gfx::Texture::create(720, 1280, "fx_rain");
        gm().Push<UIScreenEffect>(DirectorTemplates::kSCREEN_EFFECT);
        layer = gm().GetObject<UIScreenEffect>();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use layer without checking it.
        ASSERT_NE(layer, nullptr);
    }
    engine::ui::TextureWidget& overlay() { return *layer->m_Texture; }
    engine::Vec3 camera() { return stageCamera->transform().localPosition(); }
};

// One row of the effect table. The probe reduces what an effect changes to a single float, so one
// loop can check alpha, scale and visibility alike.
struct EffectCase {
    const char* m_Name;
    kEFFECT m_Effect;
    std::function<float(ScreenEffectTest&)> m_Probe;
    float m_End;       // at the natural end
    float m_Finished;  // after finishing early
};

float Alpha(ScreenEffectTest& t) {
    return t.overlay().alpha();
}
float Scale(ScreenEffectTest& t) {
    return t.overlay().transform().localScale().x;
}
// Visibility as 1 or 0, so that Flicker fits the same float comparison as the others.
float Enabled(ScreenEffectTest& t) {
    return t.overlay().enabled() ? 1.0f : 0.0f;
}
float Green(ScreenEffectTest& t) {
    return t.overlay().color().g;
}

TEST_F(ScreenEffectTest, EveryEffectEndsAndFinishesInItsEndState) {
    // Green(*this) in the FadeOutIn row is evaluated here, before any effect has run. Finishing
    // that effect early is expected to leave an alpha equal to the overlay's green at this moment,
    // while its natural end gives 1.
    const EffectCase cases[] = {
        {"FadeOut", kEFFECT::FadeOut, Alpha, 0, 0},
        {"FadeIn", kEFFECT::FadeIn, Alpha, 1, 1},
        {"FadeInOut", kEFFECT::FadeInOut, Alpha, 0, 0},
        {"FadeOutIn", kEFFECT::FadeOutIn, Alpha, 1, Green(*this)},
        {"Flicker", kEFFECT::Flicker, Enabled, 0, 0},
        {"Bounce", kEFFECT::Bounce, Scale, 1, 1},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        layer->UpdateUI({"fx_rain", c.m_Effect, 0.5f, 0});
        EXPECT_TRUE(layer->IsEnableDirection());
        // Forty frames run past the 30 that 0.5 s takes.
        game.step(40);
        EXPECT_FALSE(layer->IsEnableDirection());
        EXPECT_NEAR(c.m_Probe(*this), c.m_End, 1e-4);

        layer->UpdateUI({"fx_rain", c.m_Effect, 0.5f, 0});
        // Ten of 30 frames: the effect is surely still running when it is finished early.
        game.step(10);
        ASSERT_TRUE(layer->IsEnableDirection());
        layer->FinishDirection();
        EXPECT_FALSE(layer->IsEnableDirection());
        EXPECT_NEAR(c.m_Probe(*this), c.m_Finished, 1e-4);
        // Longer than the 20 frames that were left, so an effect still running underneath would
        // change the probed value.
        game.step(40);
        EXPECT_NEAR(c.m_Probe(*this), c.m_Finished, 1e-4) << "a stopped effect went on";
    }
}

TEST_F(ScreenEffectTest, APictureWithoutEffectShowsAndLeavesTheFlagDown) {
    layer->UpdateUI({"fx_rain", kEFFECT::None, 0, 0});
    EXPECT_FALSE(layer->IsEnableDirection());
    EXPECT_TRUE(overlay().enabled());
    EXPECT_EQ(overlay().texture()->name(), "fx_rain");
    // An empty name without an effect hides the layer and drops the texture of the call before.
    layer->UpdateUI({"", kEFFECT::None, 0, 0});
    EXPECT_FALSE(layer->CacheGameObject().activeSelf());
    EXPECT_EQ(overlay().texture(), nullptr);
}

TEST_F(ScreenEffectTest, MissingPictureStillRunsTheEffect) {
    layer->UpdateUI({"fx_missing", kEFFECT::FadeIn, 0.2f, 0});
    // The overlay stays hidden for want of a picture, yet the fade keeps its time: 0.2 s is 12
    // frames, and the flag is down within 20.
    EXPECT_FALSE(overlay().enabled());
    EXPECT_TRUE(layer->IsEnableDirection());
    game.step(20);
    EXPECT_FALSE(layer->IsEnableDirection());
}

TEST_F(ScreenEffectTest, ShakingStaysWithinFiveAndReturnsTheCamera) {
    layer->UpdateUI({"", kEFFECT::Shaking, 0.5f, 0});
    EXPECT_FALSE(overlay().enabled());
    bool moved = false;
    // The camera is read before each step, so the first pass sees it right after UpdateUI. The
    // loop covers the 30 frames of shaking and some rest after it.
    for (int i = 0; i < 40; ++i) {
        const engine::Vec3 p = camera();
        EXPECT_LE(std::fabs(p.x), 5.0f);
        EXPECT_LE(std::fabs(p.y), 5.0f);
        moved = moved || p.x != 0 || p.y != 0;
        game.step();
    }
    // Without this a camera that never moved would pass the limits above.
    EXPECT_TRUE(moved);
    EXPECT_FALSE(layer->IsEnableDirection());
    EXPECT_EQ(camera(), (engine::Vec3{0, 0, 0}));

    // Endless until finished by a tap.
    layer->UpdateUI({"", kEFFECT::Shaking, -1, 0});
    // Ten seconds of frames, with the negative duration never running out.
    game.step(600);
    EXPECT_TRUE(layer->IsEnableDirection());
    layer->FinishDirection();
    EXPECT_EQ(camera(), (engine::Vec3{0, 0, 0}));
    game.step(3);
    EXPECT_EQ(camera(), (engine::Vec3{0, 0, 0}));
}

TEST_F(ScreenEffectTest, FlashOutEndsWithItsAnimation) {
    layer->UpdateUI({"", kEFFECT::FlashOut, 0, 0});
    EXPECT_TRUE(layer->IsEnableDirection());
    EXPECT_TRUE(layer->m_Animation->isPlaying("FlashOut"));
    // The row's duration is 0, so the end comes from the animation, which the fixture's UiSystem
    // steps.
    game.step(40);
    EXPECT_FALSE(layer->IsEnableDirection());

    // With the animation switched off there is nothing to wait for, and the flag is already down
    // when UpdateUI returns.
    layer->m_IsUseAnimation = false;
    layer->UpdateUI({"", kEFFECT::FlashOut, 0, 0});
    EXPECT_FALSE(layer->IsEnableDirection());
}

TEST_F(ScreenEffectTest, CustomEffectPlaysItsOwnDuration) {
    // The sparkle template says 1.2 s; the row's 3 s does not count.
    layer->UpdateUI({"fx_custom_sparkle", kEFFECT::Custom, 3, 0});
    EXPECT_TRUE(layer->IsEnableDirection());
    EXPECT_FALSE(overlay().enabled());
    // 1.2 s is 72 frames: still running after 70, over after 76. The row's 3 s would take 180.
    game.step(70);
    EXPECT_TRUE(layer->IsEnableDirection());
    game.step(6);
    EXPECT_FALSE(layer->IsEnableDirection());
    game.step(2);
    EXPECT_EQ(engine::GameObject::findFirst<UICustomScreenEff>(true), nullptr);
}

TEST_F(ScreenEffectTest, CustomEffectThatDoesNotLoadEndsAtOnce) {
    // The capture has to exist before UpdateUI, which logs the failure during the call.
    engine::LogCapture log;
    layer->UpdateUI({"fx_nothing", kEFFECT::Custom, 1, 0});
    EXPECT_FALSE(layer->IsEnableDirection());
    EXPECT_TRUE(log.contains("Faield load CustomResource. Textures/ScreenEffect/fx_nothing"));
}

TEST_F(ScreenEffectTest, CustomEffectGoesWhenTheLayerHides) {
    layer->UpdateUI({"fx_custom_sparkle", kEFFECT::Custom, 0, 0});
    // One frame in, the effect is far from its own end, so it is hiding the layer that removes it.
    game.step();
    layer->Hide();
    game.step(2);
    EXPECT_EQ(engine::GameObject::findFirst<UICustomScreenEff>(true), nullptr);
}

}  // namespace
