// A story row drawn whole: a background, two characters with their faces painted into the bodies, and the
// text box with a Korean line under the speaker's name plate, rendered offscreen at 720 x 1280 and held
// against the reference picture (STORY_UPDATE_SCREENSHOTS=1 rewrites it).
#include <cmath>

#include "engine/gfx/offscreen_renderer.h"
#include "engine/gfx/screenshot_compare.h"
#include "engine/ui/scene_renderer.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "game/stage/background/ui_base_background.h"
#include "game/stage/character/ui_base_character.h"
#include "game/stage/script/ui_script.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

namespace gfx = engine::gfx;

// Pixel rows count from the bottom; `top` measures from the picture's top edge.
void Ellipse(gfx::Texture& t, float cx, float top, float rx, float ry, gfx::Color32 color) {
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            const float dx = (x + 0.5f - cx) / rx;
            const float dy = (t.height() - y - 0.5f - top) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                t.setPixel(x, y, color);
        }
    }
}

void Box(gfx::Texture& t, int x0, int top0, int x1, int top1, gfx::Color32 color) {
    for (int top = top0; top < top1; ++top)
        for (int x = x0; x < x1; ++x)
            t.setPixel(x, t.height() - 1 - top, color);
}

gfx::TexturePtr Background() {
    auto t = gfx::Texture::create(720, 1560, "bg_park");
    for (int y = 0; y < 1560; ++y) {
        const float f = y / 1559.0f;
        const gfx::Color32 sky{static_cast<std::uint8_t>(120 + 80 * f),
                               static_cast<std::uint8_t>(170 + 60 * f), 235, 255};
        const gfx::Color32 grass{70, static_cast<std::uint8_t>(140 + 60 * f), 80, 255};
        for (int x = 0; x < 720; ++x)
            t->setPixel(x, y, y < 560 ? grass : sky);
    }
    Ellipse(*t, 560, 260, 70, 70, {255, 240, 170, 255});  // the sun
    return t;
}

// A 360 x 1100 standing figure whose head is centred 250 px below the top.
gfx::TexturePtr Body(const char* name, gfx::Color32 hair, gfx::Color32 clothes) {
    auto t = gfx::Texture::create(360, 1100, name);
    Box(*t, 60, 380, 300, 1100, clothes);
    Ellipse(*t, 180, 420, 150, 70, clothes);
    Ellipse(*t, 180, 235, 125, 150, hair);
    Box(*t, 150, 330, 210, 400, {240, 205, 180, 255});  // neck
    return t;
}

// The face: skin with cheeks and brows, 200 x 220.
gfx::TexturePtr Face(const char* name) {
    auto t = gfx::Texture::create(200, 220, name);
    Ellipse(*t, 100, 110, 92, 108, {245, 214, 190, 255});
    Ellipse(*t, 45, 145, 16, 9, {240, 160, 160, 255});
    Ellipse(*t, 155, 145, 16, 9, {240, 160, 160, 255});
    Box(*t, 40, 72, 80, 78, {90, 60, 40, 255});
    Box(*t, 120, 72, 160, 78, {90, 60, 40, 255});
    return t;
}

gfx::TexturePtr Eyes(const char* name, bool open) {
    auto t = gfx::Texture::create(140, 30, name);
    for (float cx : {30.0f, 110.0f}) {
        if (open)
            Ellipse(*t, cx, 15, 14, 14, {50, 40, 70, 255});
        else
            Box(*t, static_cast<int>(cx) - 14, 13, static_cast<int>(cx) + 14, 17, {50, 40, 70, 255});
    }
    return t;
}

gfx::TexturePtr Mouth(const char* name, bool open) {
    auto t = gfx::Texture::create(50, 24, name);
    Ellipse(*t, 25, 12, 20, open ? 10.0f : 3.0f, {200, 80, 90, 255});
    return t;
}

struct StoryRowScreenshotTest : StageFixture {
    std::unique_ptr<engine::ui::UiSystem> ui;
    engine::ui::SceneRenderer* renderer = nullptr;

    void SetUp() override {
        StageFixture::SetUp();
        ui = std::make_unique<engine::ui::UiSystem>(game.app());
        uiRoot->addComponent<engine::ui::UiRoot>();
        engine::GameObject::create("UICamera", uiRoot)->addComponent<engine::ui::UiCamera>();
        auto target = gfx::OffscreenRenderer::create(720, 1280);
        ASSERT_NE(target, nullptr);
        auto scene = std::make_unique<engine::ui::SceneRenderer>(*ui, std::move(target));
        renderer = scene.get();
        game.app().setRenderer(std::move(scene));

        pictures["Textures/BG/bg_park.png"] = Background();
        const struct {
            int m_Code;
            gfx::Color32 m_Hair;
            gfx::Color32 m_Clothes;
        } people[] = {{2, {60, 40, 30, 255}, {90, 110, 190, 255}},
                      {3, {200, 120, 60, 255}, {190, 90, 110, 255}}};
        for (const auto& p : people) {
            const std::string folder = "Textures/Character/Char_" + std::to_string(p.m_Code) + "/";
            pictures[folder + "body_1.png"] = Body("body_1", p.m_Hair, p.m_Clothes);
            pictures[folder + "face_1.png"] = Face("face_1");
            pictures[folder + "eyes_1.png"] = Eyes("eyes_1", true);
            pictures[folder + "eyes_2.png"] = Eyes("eyes_2", false);
            pictures[folder + "mouth_1.png"] = Mouth("mouth_1", false);
            pictures[folder + "mouth_2.png"] = Mouth("mouth_2", true);
        }
        VNStageText::Get().BundleText = [](int code) {
            return code == 2 ? std::string("유진") : std::string();
        };
    }
    void TearDown() override {
        game.app().setRenderer(nullptr);
        StageFixture::TearDown();
    }
};

TEST_F(StoryRowScreenshotTest, BackgroundTwoCharactersAndTheTextBoxWithAKoreanLine) {
    gm().Push<UIBackground>(StoryTemplates::kBACKGROUND);
    gm().Push<UICharacter>(StoryTemplates::kCHARACTER);
    gm().Push<UIScript>(StoryTemplates::kSCRIPT);
    auto* background = gm().GetObject<UIBackground>();
    auto* characters = gm().GetObject<UICharacter>();
    auto* script = gm().GetObject<UIScript>();
    ASSERT_TRUE(background && characters && script);
    int done = 0;
    background->UpdateUI({.IMAGE_NAME = "bg_park"}, [&] { ++done; });
    characters->UpdateUI(
        {{.CODE = 2, .BODY = 1, .FACE = 1, .MOUTH = false, .POSITION = VNCharacterData::kPOSITION::Left},
         {.CODE = 3, .BODY = 1, .FACE = 1, .MOUTH = true, .POSITION = VNCharacterData::kPOSITION::Right}},
        0, [&] { ++done; });
    script->UpdateUI({.NAME_CODE = 2,
                      .KOREAN = "오늘은 바람이 참 좋다. 같이 걸을래?",
                      .TYPE = VNScriptData::kTYPE::BottomTalkBox},
                     false, [&] { ++done; });
    script->FinishDirection();
    game.step(2);
    EXPECT_EQ(done, 3);

    auto* target = static_cast<gfx::OffscreenRenderer*>(&renderer->target());
    gfx::TexturePtr frame = target->capture();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), 720);
    ASSERT_EQ(frame->height(), 1280);
    // Font rasterising may differ by a shade between library builds; a few edge pixels may move.
    gfx::CompareOptions options;
    options.m_Tolerance = 24;
    options.m_MaxDifferentPixels = 400;
    const auto result = gfx::compareWithReference(
        *frame, std::string(STORY_TEST_SOURCE_DIR) + "/tests/game/stage/reference/story_row.png",
        std::string(STORY_TEST_BINARY_DIR) + "/screenshots", options);
    EXPECT_TRUE(result.m_Match) << result.m_Message;
}

}  // namespace
