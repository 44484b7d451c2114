/*
 * Checks how a face picture is blended onto a body picture, and how the stage's character layer
 * fills, animates and hides its slots. The blending tests work on small textures made in memory
 * and need no running game. The layer tests share a fixture that pushes the layer and steps one
 * frame before a test hands it rows. A callback counter tells whether a row completed inside the
 * UpdateUI call or only after its effects. Time passes only when a test steps the game, so each
 * check sees a fixed moment of an effect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/animation.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/ui_system.h"
#include "game/stage/character/face_composite.h"
#include "game/stage/character/ui_base_character.h"
#include "game/stage/character/ui_character_slot.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

TEST(FaceCompositeTest, TheFaceLandsOnTheBodyPixelsFromTheTopCentre) {
    auto body = engine::gfx::Texture::create(1000, 2000, "body_0");
    body->fill({10, 20, 30, 255});
    auto face = engine::gfx::Texture::create(200, 200, "face_1");
    face->fill({250, 0, 0, 255});
    // The offset runs from the body's top centre to the face's centre, and rows count up from the
    // bottom. The centre is therefore at column 500 + 0 and row 2000 - 300 = 1700, and the 200 x
    // 200 face covers columns 400-599 and rows 1600-1799.
    auto out = FaceComposite::Compose(body.get(), face.get(), 0, -300);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width(), 1000);
    EXPECT_EQ(out->height(), 2000);
    EXPECT_TRUE(out->name().empty()) << "a composite has no name, so the body loads again next row";
    const engine::gfx::Color32 red{250, 0, 0, 255};
    const engine::gfx::Color32 skin{10, 20, 30, 255};
    // The red points are two opposite corners and the centre of the face. The skin points lie one
    // pixel beyond its left, right, bottom and top edges, so a shift by a single pixel fails.
    for (auto [column, row, expect] : {std::tuple{400, 1600, red},
                                       {599, 1799, red},
                                       {500, 1700, red},
                                       {399, 1700, skin},
                                       {600, 1700, skin},
                                       {500, 1599, skin},
                                       {500, 1800, skin}})
        EXPECT_EQ(out->pixel(column, row), expect) << column << "," << row;
    EXPECT_EQ(body->pixel(500, 1700), skin) << "the body picture itself is untouched";
}

TEST(FaceCompositeTest, BlendFollowsBothAlphas) {
    auto body = engine::gfx::Texture::create(4, 4);
    auto face = engine::gfx::Texture::create(2, 2);
    // The 2 x 2 face centred one pixel below the top centre covers body columns 1-2, rows 2-3.
    body->setPixel(1, 3, {100, 100, 100, 255});
    body->setPixel(2, 3, {100, 100, 100, 255});
    face->setPixel(0, 0, {0, 200, 0, 128});  // over the transparent body pixel (1, 2)
    face->setPixel(0, 1, {200, 0, 0, 0});    // transparent over (1, 3)
    face->setPixel(1, 1, {0, 0, 200, 51});   // 20 % over (2, 3)
    auto out = FaceComposite::Compose(body.get(), face.get(), 0, -1);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixel(1, 2), (engine::gfx::Color32{0, 200, 0, 128}))
        << "a transparent body takes the face";
    EXPECT_EQ(out->pixel(1, 3), (engine::gfx::Color32{100, 100, 100, 255}))
        << "a transparent face keeps the body";
    // Alpha 51 of 255 is 0.2, so red and green fall to 100 * 0.8 = 80 and blue rises to 100 + (200
    // - 100) * 0.2 = 120.
    EXPECT_EQ(out->pixel(2, 3), (engine::gfx::Color32{80, 80, 120, 255}));
    // The face's centre lands at column 2 + 50, row 4 + 50, wholly off the 4 x 4 body. The result
    // is still a picture; null is the answer to a missing body.
    auto offside = FaceComposite::Compose(body.get(), face.get(), 50, 50);
    EXPECT_TRUE(offside) << "face pixels outside the body are dropped";
    EXPECT_EQ(FaceComposite::Compose(nullptr, face.get(), 0, 0), nullptr);
}

TEST(FaceCompositeTest, EveryAlphaBlendsToTheNearestByteOfTheExactMix) {
    // Body pixel (i, j) has red i, face pixel (i, j) red j: every pair of bytes (in steps of 3) at every
    // alpha.
    constexpr int kSIZE = 86;
    auto body = engine::gfx::Texture::create(kSIZE, kSIZE);
    auto face = engine::gfx::Texture::create(kSIZE, kSIZE);
    for (int alpha = 1; alpha <= 255; ++alpha) {
        for (int i = 0; i < kSIZE; ++i) {
            for (int j = 0; j < kSIZE; ++j) {
                body->setPixel(i, j, {static_cast<std::uint8_t>(i * 3), 0, 0, 255});
                face->setPixel(i, j,
                               {static_cast<std::uint8_t>(j * 3), 0, 0, static_cast<std::uint8_t>(alpha)});
            }
        }
        // The face's centre is at row 86 - 43 = 43, so it covers the body exactly and face pixel
        // (i, j) meets body pixel (i, j).
        auto out = FaceComposite::Compose(body.get(), face.get(), 0, -kSIZE / 2);
        ASSERT_TRUE(out);
        for (int i = 0; i < kSIZE; ++i) {
            for (int j = 0; j < kSIZE; ++j) {
                // From 0 to 3 at alpha 128 the exact mix is about 1.506, so 2 is expected where
                // cutting off the fraction would give 1. The mix is a multiple of 1/85 and so
                // never falls halfway between two bytes.
                const double exact = i * 3 + (j * 3 - i * 3) * (alpha / 255.0);
                const auto expect = static_cast<std::uint8_t>(std::lround(exact));
                const engine::gfx::Color32 got = out->pixel(i, j);
                ASSERT_EQ(got.r, expect) << "from " << i * 3 << " to " << j * 3 << " at alpha " << alpha;
                ASSERT_EQ(got.a, 255);
            }
        }
    }
}

struct CharacterTest : StageFixture {
    UICharacter* layer = nullptr;
    int callbacks = 0;
    void SetUp() override {
        StageFixture::SetUp();
        gm().Push<UICharacter>(StoryTemplates::kCHARACTER);
        layer = gm().GetObject<UICharacter>();
        game.step();
    }
    // The cast is unchecked and relies on the layer's list holding UICharacterSlot objects.
    UICharacterSlot* slot(size_t i) { return static_cast<UICharacterSlot*>(layer->m_List.at(i)); }
};

TEST_F(CharacterTest, EyesShowUpToFace89AndTheMouthOnlyForTheSpeaker) {
    layer->UpdateUI(
        {{.CODE = 2, .FACE = 89, .MOUTH = false}, {.CODE = 3, .FACE = 90, .MOUTH = true, .EMOTION = 0}}, 0,
        [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1) << "characters without effects complete inside the call";
    ASSERT_EQ(layer->m_List.size(), 2u);
    EXPECT_TRUE(slot(0)->m_RootOfEyes->activeSelf());
    EXPECT_FALSE(slot(1)->m_RootOfEyes->activeSelf());
    // MOUTH works as a mute here: the row with MOUTH false gets an active mouth, and the row with
    // MOUTH true gets none and loads no frames for it.
    EXPECT_TRUE(slot(0)->IsActiveMouth());
    EXPECT_FALSE(slot(1)->IsActiveMouth());
    EXPECT_FALSE(slot(1)->m_TextureOfMouth[0]->texture()) << "no mouth frames for a silent character";
    EXPECT_FALSE(slot(1)->m_RootOfEmotion->activeSelf());
    EXPECT_EQ(slot(0)->m_TextureOfEyes[1]->texture()->name(), "eyes_2");
    EXPECT_EQ(slot(0)->CacheTransform().localPosition().y, 420.0f);
}

TEST_F(CharacterTest, EntranceEffectsAreWatchedAndFinishedEarly) {
    layer->UpdateUI({{.CODE = 2, .EFFECT = VNCharacterData::kEFFECT::FadeIn, .DURATION = 0.5f},
                     {.CODE = 3, .EFFECT = VNCharacterData::kEFFECT::ZoomIn, .DURATION = 0.5f}},
                    0, [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(layer->IsEnableDirection());
    // Five frames are about 0.08 s of the 0.5 s, so both effects are cut short and must jump to
    // their end values.
    game.step(5);
    layer->FinishDirection();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(slot(0)->m_TextureOfBody->alpha(), 1.0f);
    EXPECT_EQ(slot(1)->m_TextureOfBody->transform().localScale().x, 1.5f);

    callbacks = 0;
    layer->UpdateUI({{.CODE = 2, .EFFECT = VNCharacterData::kEFFECT::FadeIn, .DURATION = 0.5f}}, 0,
                    [&] { ++callbacks; });
    // Half a second is about 30 frames; the limit of 60 leaves slack but still fails if the
    // callback never comes.
    ASSERT_TRUE(game.stepUntil([&] { return callbacks == 1; }, 60));
    EXPECT_FALSE(layer->IsEnableDirection());
    layer->UpdateUI({}, 0, [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(layer->CacheGameObject().activeSelf()) << "an empty list hides the layer";
    EXPECT_TRUE(layer->m_List.empty());
}

TEST_F(CharacterTest, AMissingBodyLeavesAnEmptyWidget) {
    engine::LogCapture log;
    pictures["Textures/Character/Char_4/body_7.png"] = nullptr;
    // This loader finds nothing for any path. The callback must come all the same, or a story
    // would wait on a row whose picture is absent.
    VNStageResources::SetTextureLoader(
        [](std::string_view, std::string_view) { return engine::gfx::TexturePtr(); });
    layer->UpdateUI({{.CODE = 4, .BODY = 7, .FACE = 1}}, 0, [&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(slot(0)->m_TextureOfBody->enabled());
    EXPECT_TRUE(log.contains("No picture Textures/Character/Char_4/body_7"));
}

}  // namespace

namespace {

int EnabledFrames(const std::vector<engine::ui::TextureWidget*>& frames) {
    int enabled = 0;
    for (const engine::ui::TextureWidget* frame : frames)
        enabled += frame->enabled() ? 1 : 0;
    return enabled;
}

}  // namespace

// The eye frames are lids drawn over the open eyes of the face: none shows between blinks, and a blink shows
// them one at a time and ends with none again.
TEST_F(CharacterTest, EyesRestOpenAndABlinkShowsOneLidAtATime) {
    engine::ui::UiSystem toolkit(game.app());  // runs the frame animations
    layer->UpdateUI({{.CODE = 2, .FACE = 1, .MOUTH = false}}, 0, [&] { ++callbacks; });
    UICharacterSlot* s = slot(0);
    ASSERT_EQ(s->m_TextureOfEyes.size(), 2u);
    ASSERT_TRUE(s->m_TextureOfEyes[0]->texture()) << "the frames are loaded";
    EXPECT_EQ(EnabledFrames(s->m_TextureOfEyes), 0) << "a filled slot shows the face's open eyes";
    EXPECT_EQ(EnabledFrames(s->m_TextureOfMouth), 1) << "the mouth rests on one frame";

    bool blinked = false;
    for (int frame = 0; frame < 120; ++frame) {
        game.step();
        // Counting after each single frame catches two lids that overlap for only one frame.
        const int lids = EnabledFrames(s->m_TextureOfEyes);
        EXPECT_LE(lids, 1) << "frame " << frame;
        blinked = blinked || lids == 1;
    }
    EXPECT_TRUE(blinked) << "a blink comes within two seconds";
    // The loop may stop in the middle of a blink, so the test waits for the animation to end
    // before it expects open eyes.
    ASSERT_TRUE(game.stepUntil([&] { return !s->m_AnimationOfEyes->isPlaying(); }, 30));
    EXPECT_EQ(EnabledFrames(s->m_TextureOfEyes), 0) << "after the blink the eyes are open again";
}
