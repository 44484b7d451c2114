/*
 * Checks scene components one at a time: the alpha tween, layer disposal, fitting by scale and by
 * position, cached waits and animation hooks. The fitting tests first compute the screen fit for a
 * device size, then add components inside a build scope, so that their fields are set before the
 * scope closes and the result can be read. Other tests step frames or call the component directly.
 */
#include "engine/ui/sprite.h"
#include "game/frame/end_animation.h"
#include "game/frame/fixed_position.h"
#include "game/frame/fixed_ratio.h"
#include "game/frame/ui_tween_alpha.h"
#include "game/frame/yield_manager.h"
#include "tests/game/frame/frame_fixture.h"

namespace {

using SceneComponentsTest = FrameFixture;

TEST_F(SceneComponentsTest, TweenOnceEndsAtToAndDisablesItself) {
    auto* object = engine::GameObject::create("Fade", uiRoot);
    auto* sprite = object->addComponent<engine::ui::Sprite>();
    auto* tween = object->addComponent<UITweenAlpha>();
    tween->m_Widget = sprite;
    tween->From(0);
    tween->To(1);
    tween->During(0.5f);
    tween->m_IsEndStartDelay = false;
    int frames = 0;
    // Half a second is about 30 frames. The cap of 100 ends the loop if the tween never disables
    // itself, so a fault fails the checks below and does not hang.
    while (tween->enabled() && frames < 100) {
        game.step();
        ++frames;
    }
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
    EXPECT_LE(frames, 32) << "ends on the first frame whose play time reaches 0.5 s";
    EXPECT_GE(frames, 29);
}

TEST_F(SceneComponentsTest, TweenPingPongAlternates) {
    auto* object = engine::GameObject::create("Blink", uiRoot);
    auto* sprite = object->addComponent<engine::ui::Sprite>();
    auto* tween = object->addComponent<UITweenAlpha>();
    tween->m_Widget = sprite;
    tween->m_Type = UITweenAlpha::kTYPE::PingPong;
    tween->During(0.25f);
    tween->m_IsEndStartDelay = false;
    // 0.25 s a pass: over one second the alpha turns around at least three times and keeps going.
    std::vector<float> samples;
    for (int i = 0; i < 60; ++i) {
        game.step();
        samples.push_back(sprite->alpha());
    }
    int turns = 0;
    for (size_t i = 2; i < samples.size(); ++i) {
        // Two neighbouring steps with opposite signs mark a turn: 0.4, 0.5, 0.4 gives +0.1 and
        // -0.1, whose product is negative. A flat step gives zero and is not counted.
        if ((samples[i] - samples[i - 1]) * (samples[i - 1] - samples[i - 2]) < 0)
            ++turns;
    }
    EXPECT_GE(turns, 3);
    EXPECT_TRUE(tween->enabled());
}

// Disposing twice is allowed, and the callback belongs to the first call alone.
TEST_F(SceneComponentsTest, LayerDisposeCallbackRunsOnlyOnce) {
    auto* object = engine::GameObject::create("Layer", uiRoot);
    auto* layer = object->addComponent<TestLayer>();
    int calls = 0;
    layer->SetDisposeCallback([&] { ++calls; });
    layer->DisposeObject();
    layer->DisposeObject();
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneComponentsTest, FixedRatioTypesOnTallAndWideDevices) {
    struct Case {
        const char* m_Name;
        float m_W, m_H;
        FixedRatio::kTYPE m_Type;
        engine::Vec3 m_Scale;
    };
    // The design is 720x1280, a height to width ratio of 1.7778. A 1080x2340 device has 2.1667,
    // and 2.1667 / 1.7778 = 1.21875. A 1536x2048 device has 1.3333, and 1.7778 / 1.3333 = 1.33333.
    const Case cases[] = {
        {"tablet on a wide device stays", 1536, 2048, FixedRatio::kTYPE::FitToTablet, {1, 1, 0}},
        {"tablet on a tall device scales y", 1080, 2340, FixedRatio::kTYPE::FitToTablet, {1, 1.21875f, 0}},
        {"ratio", 1080, 2340, FixedRatio::kTYPE::FitToRatio, {1, 1.21875f, 0}},
        {"portrait", 1080, 2340, FixedRatio::kTYPE::FitToPortrait, {1.21875f, 1.21875f, 0}},
        {"horizontal", 1536, 2048, FixedRatio::kTYPE::FitToHorizontal, {1.3333334f, 1.3333334f, 0}},
    };
    for (const Case& c : cases) {
        gm().ComputeScreenFit(c.m_W, c.m_H, 720, 1280, ScreenOrientation::Portrait);
        auto* object = engine::GameObject::create("Fit");
        engine::GameObject* built = nullptr;
        {
            engine::Scene::BuildScope scope(game.scene());
            built = engine::GameObject::create("Fit", uiRoot);
            built->addComponent<FixedRatio>()->m_Type = c.m_Type;
        }
        EXPECT_FLOAT_EQ(built->transform().localScale().x, c.m_Scale.x) << c.m_Name;
        EXPECT_FLOAT_EQ(built->transform().localScale().y, c.m_Scale.y) << c.m_Name;
        // The scale is already applied when the scope closes; the component itself is looked for
        // only after one more frame.
        game.step();
        EXPECT_EQ(built->getComponent<FixedRatio>(), nullptr) << c.m_Name << ": removes itself";
        engine::DestroyImmediate(object);
    }
}

TEST_F(SceneComponentsTest, FixedPositionShiftsByTheFixOffsetAfterItsDelay) {
    // At a design width of 720 this device is 2340 * 720 / 1080 = 1560 units high, 280 more than
    // 1280, so each edge lies 140 further out. Top moves from 500 to 640, and HalfBottom moves
    // down by half of that, 70.
    gm().ComputeScreenFit(1080, 2340, 720, 1280, ScreenOrientation::Portrait);
    engine::GameObject* top = nullptr;
    engine::GameObject* later = nullptr;
    {
        engine::Scene::BuildScope scope(game.scene());
        top = engine::GameObject::create("Top", uiRoot);
        top->transform().setLocalPosition({0, 500, 0});
        top->addComponent<FixedPosition>()->m_Type = FixedPosition::kTYPE::Top;
        later = engine::GameObject::create("Bottom", uiRoot);
        auto* fp = later->addComponent<FixedPosition>();
        fp->m_Type = FixedPosition::kTYPE::HalfBottom;
        fp->m_StartDelay = 0.5f;
    }
    EXPECT_FLOAT_EQ(top->transform().localPosition().y, 640);
    EXPECT_FLOAT_EQ(later->transform().localPosition().y, 0);
    // The delay of 0.5 s is 30 frames, so 31 steps are enough to pass it.
    game.step(31);
    EXPECT_FLOAT_EQ(later->transform().localPosition().y, -70);
    auto* manual = engine::GameObject::create("Left", uiRoot)->addComponent<FixedPosition>();
    manual->m_IsAutoStart = false;
    manual->UpdatePosition(FixedPosition::kTYPE::Left);
    EXPECT_FLOAT_EQ(manual->transform().localPosition().x, 0) << "Left moves only in landscape";
}

TEST_F(SceneComponentsTest, SharedWaitsAndAnimationHooks) {
    // The manager is shared, so waits cached by earlier tests would upset the count of 2 below.
    YieldManager::Instance()->Clear();
    const engine::Wait& a = YieldManager::Instance()->GetYield(0.5f);
    // Addresses are compared because equal durations must share one cached object, not merely
    // equal values.
    EXPECT_EQ(&a, &YieldManager::Instance()->GetYield(0.5f));
    EXPECT_NE(&a, &YieldManager::Instance()->GetYield(0.25f));
    EXPECT_EQ(YieldManager::Instance()->Count(), 2u);

    auto* object = engine::GameObject::create("Anim", uiRoot);
    auto* end = object->addComponent<EndAnimation>();
    int calls = 0;
    end->m_Callback = [&] { ++calls; };
    EXPECT_TRUE(end->Invoke("__END_ANIMATION__"));
    EXPECT_EQ(calls, 1);
    // This hook hides the object without running the callback, as the count is still 1 at the end.
    EXPECT_TRUE(end->Invoke("__END_ANIMATION_INACTIVE_"));
    EXPECT_FALSE(object->activeSelf());
    EXPECT_FALSE(end->Invoke("Other"));
    end->DisposeObject();
    // Called directly after disposal, the hook no longer reaches the callback.
    end->__END_ANIMATION__();
    EXPECT_EQ(calls, 1);
}

}  // namespace
