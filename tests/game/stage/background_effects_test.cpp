/*
 * Runs the background layer's picture effects frame by frame and checks the visible state, the
 * number of callbacks and the frame on which they come. Play hands a picture name, effect,
 * duration and value to UpdateUI; the test then either steps the game until the callback or ends
 * the effect early with FinishDirection, as a tap does. Small probe functions reduce a picture or
 * camera state to one number, so a single table can cover the effects. The picture map and the
 * load counter come from the stage fixture.
 */
#include <cmath>
#include <functional>
#include <string>

#include "engine/gfx/draw_list.h"
#include "engine/ui/render_layer.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/ui_system.h"
#include "game/stage/background/ui_base_background.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

using kEFFECT = VNBackgroundData::kEFFECT;

// Steps of one timed part: how many frames of 1/60 s the float accumulation needs to pass d.
int StepsFor(float d) {
    float t = 0;
    int n = 0;
    // By division 0.25 s would be 15 frames, but the rounded float sum may fall just short and
    // need one more. Repeating the same addition gives the count the effect itself arrives at.
    while (d > t) {
        t += 1.0f / 60.0f;
        ++n;
    }
    return n;
}

// Shows the layer with bg_first on it before each test. That first Play already calls back, so
// callbacks stands at 1 when a test begins, and a test has to reset it or count it in.
struct BackgroundTest : StageFixture {
    UIBaseBackground* layer = nullptr;
    int callbacks = 0;

    void SetUp() override {
        StageFixture::SetUp();
        gm().Push<UIBackground>(StoryTemplates::kBACKGROUND);
        layer = gm().GetObject<UIBackground>();
        layer->Show();
        game.step();
        Play({"bg_first", kEFFECT::None, 0, 0});
    }
    void Play(VNBackgroundData data) {
        layer->UpdateUI(data, [this] { ++callbacks; });
    }
    engine::ui::TextureWidget& picture() { return *layer->m_Texture; }
};

// One row of the effect table. The natural end and the state after a tap are separate values
// because some effects leave the picture differently in the two cases.
struct EffectCase {
    const char* m_Name;
    kEFFECT m_Effect;
    float m_Duration;
    float m_Value;
    std::function<float(BackgroundTest&)> m_Probe;
    float m_End;       // probe at the natural end
    float m_Finished;  // probe after a tap in the middle
    int m_Steps;       // frames from the call to the callback; 0 = not checked exactly
};

float Alpha(BackgroundTest& t) {
    return t.picture().alpha();
}
float Scale(BackgroundTest& t) {
    return t.picture().transform().localScale().x;
}
float PositionX(BackgroundTest& t) {
    return t.picture().transform().localPosition().x;
}
// The w of a rotation is the cosine of half its angle: unturned gives 1 - 1 = 0, a half turn gives
// 1 - 0 = 1. The absolute value is needed because a quaternion and its negative are the same
// rotation.
float Turned(BackgroundTest& t) {
    return 1.0f - std::fabs(t.picture().transform().localRotation().w);  // 0 when not turned
}
// Adds the vertical offset to the size, so a tilt that leaves the camera shifted does not pass for
// the resting value of 1.
float CameraSize(BackgroundTest& t) {
    return t.stageCamera->orthographicSize() + std::fabs(t.stageCamera->transform().localPosition().y);
}
float Enabled(BackgroundTest& t) {
    return t.picture().enabled() ? 1.0f : 0.0f;
}

TEST_F(BackgroundTest, EveryEffectReachesItsEndAtItsFrameAndItsFinishedStateOnATap) {
    // Two parts of 0.25 s are counted separately, since each part accumulates and rounds on its
    // own; this need not equal the count for 0.5 s.
    const int half = StepsFor(0.25f) * 2;
    const int one = StepsFor(0.5f);
    // A value of 0 selects the effect's own target, so ZoomIn ends at 2 but at 3 when 3 is given.
    // ZoomIn3Step played out reaches 4, while a tap leaves it at 3 or at the given 2.5. The flip
    // advances 0.03 of a half turn per step: 33 steps reach 0.99 and the 34th passes 1, hence 34
    // frames.
    const EffectCase cases[] = {
        {"FadeOut", kEFFECT::FadeOut, 0.5f, 0, Alpha, 0, 0, one},
        {"FadeIn", kEFFECT::FadeIn, 0.5f, 0, Alpha, 1, 1, one},
        {"FadeInOut", kEFFECT::FadeInOut, 0.5f, 0, Alpha, 0, 0, half},
        {"FadeOutIn", kEFFECT::FadeOutIn, 0.5f, 0, Alpha, 1, 1, half},
        {"Flicker", kEFFECT::Flicker, 0.5f, 0, Enabled, 1, 1, one},
        {"Tilt", kEFFECT::Tilt, 0.5f, 0, CameraSize, 1, 1, half},
        {"ZoomIn", kEFFECT::ZoomIn, 0.5f, 0, Scale, 2, 2, one},
        {"ZoomIn to VALUE", kEFFECT::ZoomIn, 0.5f, 3, Scale, 3, 3, one},
        {"ZoomOut", kEFFECT::ZoomOut, 0.5f, 0, Scale, 1, 1, one},
        {"ZoomIn3Step", kEFFECT::ZoomIn3Step, 0.2f, 0, Scale, 4, 3, 0},
        {"ZoomIn3Step finished at VALUE", kEFFECT::ZoomIn3Step, 0.2f, 2.5f, Scale, 4, 2.5f, 0},
        {"ZoomOut3Step", kEFFECT::ZoomOut3Step, 0.2f, 0, Scale, 1, 1, 0},
        {"ExtremeZoomIn", kEFFECT::ExtremeZoomIn, 0.5f, 0, Scale, 5, 5, one},
        {"HorizontalRotate", kEFFECT::HorizontalRotate, 0.5f, 0, Turned, 0, 0, one},
        {"VerticalRotate flip", kEFFECT::VerticalRotate, 0, 0, Turned, 1, 0, 34},
        {"VerticalRotate turn", kEFFECT::VerticalRotate, 0.5f, 0, Turned, 0, 0, one},
        {"Reset", kEFFECT::Reset, 0.5f, 0, Scale, 1, 1, 0},
        {"LookLeft", kEFFECT::LookLeft, 0.5f, 0, PositionX, 16, 16, one},
        {"LookRight", kEFFECT::LookRight, 0.5f, 0, PositionX, -16, -16, one},
        {"LookAround", kEFFECT::LookAround, 1.0f, 0, PositionX, 0, 0, 0},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Played to its end.
        Play({"bg_first", kEFFECT::None, 0, 0});
        // The Play above has already called back, and its call must not count for the effect under
        // test.
        callbacks = 0;
        Play({"bg_next", c.m_Effect, c.m_Duration, c.m_Value});
        EXPECT_TRUE(layer->IsEnableDirection());
        int steps = 0;
        // The limit of 600 frames, ten seconds, turns an effect that does not end into a failed
        // check and not into an endless loop.
        while (callbacks == 0 && steps < 600) {
            game.step();
            ++steps;
        }
        EXPECT_EQ(callbacks, 1);
        if (c.m_Steps) {
            EXPECT_EQ(steps, c.m_Steps);
        }
        EXPECT_NEAR(c.m_Probe(*this), c.m_End, 1e-3f);
        EXPECT_FALSE(layer->IsEnableDirection());
        // The second widget that holds the old picture during a change must be gone once the
        // effect is over.
        EXPECT_EQ(layer->DummyTexture(), nullptr);

        // Finished by a tap after a few frames.
        Play({"bg_first", kEFFECT::None, 0, 0});
        callbacks = 0;
        Play({"bg_next", c.m_Effect, c.m_Duration, c.m_Value});
        // Three frames are 0.05 s, still inside the shortest timed effect of 0.2 s.
        game.step(3);
        layer->FinishDirection();
        EXPECT_EQ(callbacks, 1);
        EXPECT_NEAR(c.m_Probe(*this), c.m_Finished, 1e-3f);
        EXPECT_FALSE(layer->IsEnableDirection());
        EXPECT_EQ(layer->DummyTexture(), nullptr);
        layer->FinishDirection();
        EXPECT_EQ(callbacks, 1) << "the callback runs once";
        ASSERT_TRUE(picture().texture());
        // FadeOut works on the picture already shown and leaves bg_first in place; the other
        // effects bring in the new one.
        EXPECT_EQ(picture().texture()->name(), c.m_Effect == kEFFECT::FadeOut ? "bg_first" : "bg_next")
            << "a fade-out fades the current picture";
    }
}

TEST_F(BackgroundTest, TheFirstStepRunsInsideTheCallAndIncludesOneFrame) {
    Play({"bg_next", kEFFECT::FadeOut, 1.0f, 0});
    // No frame has been stepped yet, but the alpha is already 1 - 1/60, about 0.983.
    EXPECT_NEAR(picture().alpha(), 1.0f - 1.0f / 60.0f, 1e-4f);
}

// A duration of -1 makes these three effects endless. After 200 frames, over three seconds, there
// is still no callback; finishing gives exactly one and leaves the picture enabled and unturned,
// whatever phase it was in.
TEST_F(BackgroundTest, EndlessEffectsRunUntilFinished) {
    for (kEFFECT effect : {kEFFECT::Flicker, kEFFECT::HorizontalRotate, kEFFECT::VerticalRotate}) {
        callbacks = 0;
        Play({"bg_next", effect, -1, 0});
        game.step(200);
        EXPECT_EQ(callbacks, 0);
        EXPECT_TRUE(layer->IsEnableDirection());
        layer->FinishDirection();
        EXPECT_EQ(callbacks, 1);
        EXPECT_TRUE(picture().enabled());
        EXPECT_NEAR(Turned(*this), 0, 1e-4f);
    }
}

TEST_F(BackgroundTest, FadeOutWithoutDurationEndsAtOnceStillVisible) {
    Play({"bg_next", kEFFECT::FadeOut, -1, 0});
    // One callback from SetUp and one from this call, which returns with the effect already over.
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(picture().alpha(), 1.0f);
}

TEST_F(BackgroundTest, AVerticalFlipAlwaysTurnsAShownPictureFromTheFront) {
    Play({"bg_next", kEFFECT::VerticalRotate, 0, 0});
    // Forty frames are more than the 34 a flip takes, so the picture is left at its half turn.
    game.step(40);
    EXPECT_NEAR(picture().transform().localEulerAngles().y, 180.0f, 1e-2f);
    callbacks = 0;
    Play({"bg_next", kEFFECT::VerticalRotate, 0, 0});
    // The first step is 0.03 of 180 degrees, or 5.4. Continuing from the earlier half turn would
    // read 185.4.
    EXPECT_NEAR(picture().transform().localEulerAngles().y, 0.03f * 180.0f, 1e-2f) << "starts again at 0";
    int steps = 0;
    while (callbacks == 0 && steps < 100) {
        game.step();
        ++steps;
    }
    EXPECT_EQ(steps, 34);
}

TEST_F(BackgroundTest, AnEmptyNameKeepsThePictureStopsTheEffectAndCallsBackAtOnce) {
    // An endless flicker is running, so only the empty name can end it.
    Play({"bg_next", kEFFECT::Flicker, -1, 0});
    game.step(4);
    callbacks = 0;
    Play({"", kEFFECT::None, 0, 0});
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(layer->IsEnableDirection());
    ASSERT_TRUE(picture().texture());
    EXPECT_EQ(picture().texture()->name(), "bg_next");
}

TEST_F(BackgroundTest, TheSamePictureIsNotLoadedAgainButShownAgain) {
    Play({"bg_next", kEFFECT::FadeInOut, 0.2f, 0});
    // Thirty frames are 0.5 s, well past the 0.2 s effect, which ends with the picture invisible.
    game.step(30);
    EXPECT_EQ(picture().alpha(), 0.0f);
    // Taken after the first load of bg_next, so any further load would show as a difference.
    const int before = loads;
    Play({"bg_next", kEFFECT::None, 0, 0});
    EXPECT_EQ(loads, before);
    EXPECT_EQ(picture().alpha(), 1.0f);
}

TEST_F(BackgroundTest, AMissingPictureLeavesTheWidgetEmptyAndStillCallsBack) {
    engine::LogCapture log;
    callbacks = 0;
    // The effect runs its 0.1 s on an empty widget, so the story waiting for the callback does not
    // hang on a missing file.
    Play({"missing_picture", kEFFECT::ZoomIn, 0.1f, 0});
    EXPECT_FALSE(picture().texture());
    EXPECT_FALSE(picture().enabled());
    game.step(20);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(log.contains("No picture Textures/BG/missing_picture"));
}

// The stretch list sets the width to 720 and leaves the height of 1600 alone. The inference list
// sets the height to 1560 and keeps the proportions: 400 * 1560 / 800 = 780.
TEST_F(BackgroundTest, StretchAndInferenceListsSizeThePicture) {
    layer->m_ListOfStretchTexture = {"bg_narrow"};
    layer->m_ListOfInferenceTexture = {"bg_question"};
    auto narrow = engine::gfx::Texture::create(500, 1600, "bg_narrow");
    // The key is the full path with its extension, while Play is given the bare name.
    pictures["Textures/BG/bg_narrow.png"] = narrow;
    Play({"bg_narrow", kEFFECT::None, 0, 0});
    EXPECT_EQ(picture().width(), 720);
    EXPECT_EQ(picture().height(), 1600);
    pictures["Textures/BG/bg_question.png"] = engine::gfx::Texture::create(400, 800, "bg_question");
    Play({"bg_question", kEFFECT::None, 0, 0});
    EXPECT_EQ(picture().height(), 1560);
    EXPECT_EQ(picture().width(), 780);
}

// While a new picture fades in, the old one stays behind it as it was shown: in the stage layer (never over
// the characters and the text box) and as faded as it had become.
TEST_F(BackgroundTest, AFadeInKeepsTheOldPictureInTheStageLayerAsItWasShown) {
    engine::ui::UiSystem ui(game.app());
    // Fades the old picture to a quarter first, so a copy that started again at full alpha would
    // be noticed.
    picture().setAlpha(0.25f);
    Play({"bg_next", kEFFECT::FadeIn, 1.0f, 0});
    game.step();
    engine::ui::TextureWidget* old = layer->DummyTexture();
    ASSERT_NE(old, nullptr);
    ASSERT_NE(old->texture(), nullptr);
    EXPECT_EQ(old->texture()->name(), "bg_first");
    EXPECT_EQ(old->gameObject().layer(), engine::ui::kLAYER_STAGE);
    EXPECT_FLOAT_EQ(old->alpha(), 0.25f);

    engine::gfx::DrawList list;
    ui.buildDrawList(list);
    // Without this flag the loop would pass even if the old picture were not drawn at all.
    bool drawn = false;
    for (const engine::gfx::Batch& batch : list.batches()) {
        if (batch.m_Texture->name() != "bg_first")
            continue;
        drawn = true;
        // The widget's layer alone does not prove where it is drawn, so the batch that comes out
        // of the UI system is checked as well.
        EXPECT_EQ(batch.m_Layer, engine::gfx::RenderLayer::Stage);
    }
    EXPECT_TRUE(drawn);
}

}  // namespace
