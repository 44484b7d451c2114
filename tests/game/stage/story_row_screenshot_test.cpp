// A story row drawn whole: a background, two characters with their faces painted into the bodies, and the
// text box with a Korean line under the speaker's name plate, rendered offscreen at 720 x 1280 and held
// against the reference picture (STORY_UPDATE_SCREENSHOTS=1 rewrites it).
#include <array>
#include <cmath>
#include <vector>

#include "engine/gfx/atlas.h"
#include "engine/gfx/offscreen_renderer.h"
#include "engine/gfx/screenshot_compare.h"
#include "engine/ui/animation.h"
#include "engine/ui/scene_renderer.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture_widget.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "game/stage/background/ui_base_background.h"
#include "game/stage/character/ui_base_character.h"
#include "game/stage/character/ui_character_slot.h"
#include "game/stage/script/ui_script.h"
#include "game/story/vn_script_player.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

namespace gfx = engine::gfx;

// Pixel rows count from the bottom; `top` measures from the picture's top edge.
void Ellipse(gfx::Texture& t, float cx, float top, float rx, float ry, gfx::Color32 color) {
    // Sampling is at pixel centres. For a texture 1560 high, the top row y = 1559 gives 1560 -
    // 1559 - 0.5 = 0.5, half a pixel below the top edge. The scan covers the whole texture, so a
    // shape that reaches past an edge is cut off there and setPixel gets no outside coordinate.
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            const float dx = (x + 0.5f - cx) / rx;
            const float dy = (t.height() - y - 0.5f - top) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                t.setPixel(x, y, color);
        }
    }
}

// The right and bottom limits are exclusive, so a box from 0 to 50 paints 50 columns and boxes can
// share an edge without overlapping. Nothing is clipped here: callers must keep the corners inside
// the texture. An empty or reversed range paints nothing.
void Box(gfx::Texture& t, int x0, int top0, int x1, int top1, gfx::Color32 color) {
    for (int top = top0; top < top1; ++top)
        for (int x = x0; x < x1; ++x)
            t.setPixel(x, t.height() - 1 - top, color);
}

gfx::TexturePtr Background() {
    auto t = gfx::Texture::create(720, 1560, "bg_park");
    for (int y = 0; y < 1560; ++y) {
        // f runs from 0 on the bottom row to exactly 1 on the top row, which keeps the shades
        // within a byte: the sky's red ends at 120 + 80 = 200 and its green at 170 + 60 = 230.
        const float f = y / 1559.0f;
        const gfx::Color32 sky{static_cast<std::uint8_t>(120 + 80 * f),
                               static_cast<std::uint8_t>(170 + 60 * f), 235, 255};
        // The grass takes the lowest 560 rows and shares the sky's gradient factor, so its green
        // only climbs from 140 to about 161 before the sky begins at row 560.
        const gfx::Color32 grass{70, static_cast<std::uint8_t>(140 + 60 * f), 80, 255};
        for (int x = 0; x < 720; ++x)
            t->setPixel(x, y, y < 560 ? grass : sky);
    }
    // The sun must come after the gradient loop, which writes every pixel. A centre 260 px from
    // the top lies 1300 rows up from the bottom.
    Ellipse(*t, 560, 260, 70, 70, {255, 240, 170, 255});  // the sun
    return t;
}

// A 360 x 1100 standing figure whose head is centred 250 px below the top.
gfx::TexturePtr Body(const char* name, gfx::Color32 hair, gfx::Color32 clothes) {
    auto t = gfx::Texture::create(360, 1100, name);
    // Later shapes cover earlier ones, so the order matters: clothes and rounded shoulders, then
    // the hair (85 to 385 px from the top), then the neck over both. A face 220 px high centred at
    // 250 covers 140 to 360, which leaves the neck visible from about 360 to 400.
    Box(*t, 60, 380, 300, 1100, clothes);
    Ellipse(*t, 180, 420, 150, 70, clothes);
    Ellipse(*t, 180, 235, 125, 150, hair);
    Box(*t, 150, 330, 210, 400, {240, 205, 180, 255});  // neck
    return t;
}

// The face: skin, brows, open eyes, cheeks and a closed mouth, 200 x 220. Painted 250 px below the body's
// top, its eyes sit under the eye frames (262 px) and its mouth under the mouth frames (312 px).
const gfx::Color32 kSKIN{245, 214, 190, 255};
gfx::TexturePtr Face(const char* name) {
    auto t = gfx::Texture::create(200, 220, name);
    // Skin goes first because the features are painted on top of it. With the face's top edge at
    // 250 - 110 = 140 on the body, eyes centred at 122 land at 262, and the mouth's rows 171 to
    // 173 land at 311 to 313, around 312.
    Ellipse(*t, 100, 110, 92, 108, kSKIN);
    Ellipse(*t, 45, 150, 16, 9, {240, 160, 160, 255});
    Ellipse(*t, 155, 150, 16, 9, {240, 160, 160, 255});
    Box(*t, 40, 92, 80, 98, {90, 60, 40, 255});
    Box(*t, 120, 92, 160, 98, {90, 60, 40, 255});
    for (float cx : {60.0f, 140.0f})
        Ellipse(*t, cx, 122, 11, 13, {50, 40, 70, 255});
    Box(*t, 88, 171, 112, 174, {170, 70, 80, 255});
    return t;
}

// A lid over each eye (140 x 30, eyes 80 px apart): half shut or shut.
gfx::TexturePtr Eyes(const char* name, bool half) {
    auto t = gfx::Texture::create(140, 30, name);
    for (float cx : {30.0f, 110.0f}) {
        // The lid centres 30 and 110 are 40 px either side of this picture's middle, as the eyes
        // at 60 and 140 are in the face. Each lid is 28 px wide over an eye of 22. Half shut
        // paints skin on the upper 15 rows only and leaves the lower half of the eye uncovered.
        Box(*t, static_cast<int>(cx) - 14, 0, static_cast<int>(cx) + 14, half ? 15 : 30, kSKIN);
        // The lash line follows the lid's lower edge when half shut (rows 13 to 15) and crosses
        // the middle when shut (rows 14 to 16). It is painted after the skin, which would
        // otherwise hide it.
        Box(*t, static_cast<int>(cx) - 14, half ? 13 : 14, static_cast<int>(cx) + 14, half ? 16 : 17,
            {50, 40, 70, 255});
    }
    return t;
}

// The mouth over the face's own: nearly shut or open, on skin.
gfx::TexturePtr Mouth(const char* name, bool open) {
    auto t = gfx::Texture::create(50, 24, name);
    // Skin fills the whole frame so that the face's own 24 x 3 mouth line does not show through.
    // The lips then span about 6 rows when nearly shut and 20 when open, a difference the mouth
    // movement test can see.
    Box(*t, 0, 0, 50, 24, kSKIN);
    Ellipse(*t, 25, 12, 14, open ? 10.0f : 3.0f, {200, 80, 90, 255});
    return t;
}

// The text box and the name plate are sprites of the common atlas. The fixture loads no content bundle, so
// the application package's copy of that atlas (built with the demo content) dresses them.
void DressFromPackageAtlas(const engine::GameObject& root) {
    // ASSERT_NE needs a function returning void, and a failure leaves only this helper: the
    // calling test goes on with undressed sprites and is still reported as failed.
    const gfx::AtlasPtr atlas =
        gfx::Atlas::load(std::string(STORY_TEST_SOURCE_DIR) + "/build/content/package/Atlas/Common32.asset");
    ASSERT_NE(atlas, nullptr) << "the demo content is not built";
    // Sprites that already have an atlas keep it, and those without a sprite name are skipped
    // because there is nothing to look up.
    for (engine::ui::Sprite* sprite : root.getComponentsInChildren<engine::ui::Sprite>(true))
        if (!sprite->atlas() && !sprite->spriteName().empty())
            sprite->setAtlas(atlas);
}

// A player that reports one thing, whether the script's line is still being typed, by asking the
// UIScript itself. The other overrides return fixed values or do nothing. A null m_Script counts
// as not typing, so a test must set it before it expects a mouth to move.
struct TypingPlayer : VNScriptPlayer {
    UIScript* m_Script = nullptr;
    int GetCurrentIndex() const override { return 0; }
    bool GetIsScriptDirection() const override { return m_Script && m_Script->GetIsScriptDirection(); }
    std::string GetText(int) override { return {}; }
    kAUTO GetAuto() const override { return kAUTO::None; }
    void SetAuto(kAUTO) override {}
    void Skip() override {}
    void GiveUp() override {}
};

// The pixels of a region of the frame (rows from the bottom).
std::vector<gfx::Color32> Region(const gfx::Texture& frame, int x0, int y0, int w, int h) {
    // Pixels are stored row by row, so two regions of the same size can be compared with plain
    // vector equality.
    std::vector<gfx::Color32> pixels;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            pixels.push_back(frame.pixel(x, y));
    return pixels;
}

// Adds real offscreen drawing and painted pictures to the stage fixture. The UiSystem is a member
// here while the game belongs to the base class, so the toolkit is destroyed before the app it was
// built on.
struct StoryRowScreenshotTest : StageFixture {
    std::unique_ptr<engine::ui::UiSystem> ui;
    // Borrowed: the app owns the renderer, and this pointer is dead once TearDown has replaced it.
    engine::ui::SceneRenderer* renderer = nullptr;

    void SetUp() override {
        // The base set-up comes first because it creates uiRoot, resets the stage text and
        // installs the loader that reads `pictures`.
        StageFixture::SetUp();
        ui = std::make_unique<engine::ui::UiSystem>(game.app());
        uiRoot->addComponent<engine::ui::UiRoot>();
        engine::GameObject::create("UICamera", uiRoot)->addComponent<engine::ui::UiCamera>();
        auto target = gfx::OffscreenRenderer::create(720, 1280);
        // A fatal failure in SetUp makes the test body be skipped, so no test runs with a null
        // renderer. TearDown still runs and therefore does not touch that pointer.
        ASSERT_NE(target, nullptr);
        auto scene = std::make_unique<engine::ui::SceneRenderer>(*ui, std::move(target));
        // The raw pointer is taken before the move on the next line empties `scene`.
        renderer = scene.get();
        game.app().setRenderer(std::move(scene));

        // Keys must match the requested asset path exactly. With a wrong key the loader does not
        // report a missing picture but falls back to its plain 64 x 128 texture, which shows up
        // only as a wrong image.
        pictures["Textures/BG/bg_park.png"] = Background();
        const struct {
            int m_Code;
            gfx::Color32 m_Hair;
            gfx::Color32 m_Clothes;
        } people[] = {{2, {60, 40, 30, 255}, {90, 110, 190, 255}},
                      {3, {200, 120, 60, 255}, {190, 90, 110, 255}}};
        for (const auto& p : people) {
            // For code 2 the keys become "Textures/Character/Char_2/body_1.png" and so on. The two
            // people share face, eye and mouth drawings and differ in hair and clothes.
            const std::string folder = "Textures/Character/Char_" + std::to_string(p.m_Code) + "/";
            pictures[folder + "body_1.png"] = Body("body_1", p.m_Hair, p.m_Clothes);
            pictures[folder + "face_1.png"] = Face("face_1");
            pictures[folder + "eyes_1.png"] = Eyes("eyes_1", true);
            pictures[folder + "eyes_2.png"] = Eyes("eyes_2", false);
            pictures[folder + "mouth_1.png"] = Mouth("mouth_1", false);
            pictures[folder + "mouth_2.png"] = Mouth("mouth_2", true);
        }
        // Only code 2 has a name, the speaker in both tests. This has to follow the base set-up,
        // which resets VNStageText.
        VNStageText::Get().BundleText = [](int code) {
            return code == 2 ? std::string("유진") : std::string();
        };
    }
    // The cast relies on SetUp having given the renderer an OffscreenRenderer as its target.
    gfx::TexturePtr Capture() { return static_cast<gfx::OffscreenRenderer*>(&renderer->target())->capture(); }
    // The screen area of a slot's mouth group, in frame pixels: its place under the UI root (unscaled below
    // it) from the screen centre.
    std::array<int, 4> MouthArea(UICharacterSlot& slot) const {
        // Local positions are summed from the mouth group up to, but not including, the UI root.
        // Plain addition is enough because nothing in between is scaled or rotated; a scaled
        // parent would make the area wrong.
        engine::Vec3 centre{};
        for (const engine::Transform* t = &slot.m_RootOfMouth->transform(); t && t != &uiRoot->transform();
             t = t->parent())
            centre = centre + t->localPosition();
        // Requires at least one mouth frame in the slot; the first one gives the size of the area.
        const engine::ui::TextureWidget* frame = slot.m_TextureOfMouth.front();
        // Moves the origin from the screen centre to the frame's lower left corner. A centre at
        // (-150, 60) with a 50 x 24 frame gives x = 360 - 150 - 25 = 185 and y = 640 + 60 - 12 =
        // 688.
        return {360 + static_cast<int>(centre.x) - frame->width() / 2,
                640 + static_cast<int>(centre.y) - frame->height() / 2, frame->width(), frame->height()};
    }
    void TearDown() override {
        // The scene renderer holds a reference to `ui`, so it is dropped while the toolkit and the
        // stage objects still exist.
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
    // The text box needs its atlas before the first frame is drawn, or the box and name plate
    // would be absent from the picture.
    DressFromPackageAtlas(script->gameObject());
    // Counts the completion callbacks, one from each of the three UpdateUI calls.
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
    // Ends the typing at once so that the picture holds the complete line, independent of typing
    // speed and of the number of frames stepped.
    script->FinishDirection();
    game.step(2);
    EXPECT_EQ(done, 3);

    auto* target = static_cast<gfx::OffscreenRenderer*>(&renderer->target());
    gfx::TexturePtr frame = target->capture();
    // Size is asserted before the comparison, so a wrong frame fails with a clear cause instead of
    // as a large pixel difference.
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width(), 720);
    ASSERT_EQ(frame->height(), 1280);
    // Font rasterising may differ by a shade between library builds; a few edge pixels may move.
    gfx::CompareOptions options;
    options.m_Tolerance = 24;
    // 400 of the 921,600 pixels is about 0.04 percent: room for glyph edges, but far too little
    // for a missing face or text box.
    options.m_MaxDifferentPixels = 400;
    const auto result = gfx::compareWithReference(
        *frame, std::string(STORY_TEST_SOURCE_DIR) + "/tests/game/stage/reference/story_row.png",
        std::string(STORY_TEST_BINARY_DIR) + "/screenshots", options);
    EXPECT_TRUE(result.m_Match) << result.m_Message;
}

}  // namespace

namespace {

TEST_F(StoryRowScreenshotTest, TheSpeakersMouthMovesWhileTheLineIsTypedAndTheListenersStaysStill) {
    gm().Push<UIBackground>(StoryTemplates::kBACKGROUND);
    gm().Push<UICharacter>(StoryTemplates::kCHARACTER);
    gm().Push<UIScript>(StoryTemplates::kSCRIPT);
    auto* characters = gm().GetObject<UICharacter>();
    auto* script = gm().GetObject<UIScript>();
    ASSERT_TRUE(characters && script);
    // Stands in for the story's player so that the mouth can follow the typing. The script pointer
    // is set before the characters and the line are updated.
    TypingPlayer player;
    player.m_Script = script;
    gm().GetObject<UIBackground>()->UpdateUI({.IMAGE_NAME = "bg_park"}, nullptr);
    // Slot 0 holds code 2, the one named by the line's NAME_CODE, with MOUTH false. Slot 1 holds
    // code 3 with MOUTH true and is the one expected to stay still.
    characters->UpdateUI(
        {{.CODE = 2, .BODY = 1, .FACE = 1, .MOUTH = false, .POSITION = VNCharacterData::kPOSITION::Left},
         {.CODE = 3, .BODY = 1, .FACE = 1, .MOUTH = true, .POSITION = VNCharacterData::kPOSITION::Right}},
        0, nullptr);
    // The line is longer than in the still picture because typing has to outlast the 16 frames of
    // the four shots below.
    script->UpdateUI({.NAME_CODE = 2,
                      .KOREAN = "오늘은 바람이 참 좋다. 같이 바닷가까지 천천히 걸어가 볼래?",
                      .TYPE = VNScriptData::kTYPE::BottomTalkBox},
                     false, nullptr);
    auto* speaker = static_cast<UICharacterSlot*>(characters->m_List.at(0));
    auto* listener = static_cast<UICharacterSlot*>(characters->m_List.at(1));
    // Both areas are worked out once, after UpdateUI has placed the characters, and reused for
    // each shot, so the slots must not move while shots are taken.
    const auto speaking = MouthArea(*speaker);
    const auto silent = MouthArea(*listener);

    std::vector<std::vector<gfx::Color32>> mouths;
    std::vector<gfx::Color32> listenerFirst;
    for (int shot = 0; shot < 4; ++shot) {
        game.step(4);
        // Guards the comparison: once typing ends the mouth group is switched off, and later shots
        // would differ or match for the wrong reason.
        ASSERT_TRUE(script->GetIsScriptDirection()) << "the line is still being typed at shot " << shot;
        gfx::TexturePtr frame = Capture();
        ASSERT_NE(frame, nullptr);
        mouths.push_back(Region(*frame, speaking[0], speaking[1], speaking[2], speaking[3]));
        const auto listenerMouth = Region(*frame, silent[0], silent[1], silent[2], silent[3]);
        // The first shot is the baseline. Exact equality is fair here because both pictures come
        // from the same renderer in the same run, unlike the comparison with a stored reference.
        if (shot == 0)
            listenerFirst = listenerMouth;
        else
            EXPECT_EQ(listenerMouth, listenerFirst) << "the silent character's mouth does not move";
    }
    // One shot that differs from the first is enough. Which shape falls on which of frames 4, 8,
    // 12 and 16 is left open, so a change of rhythm passes as long as the shots do not all catch
    // the same shape.
    bool moved = false;
    for (size_t i = 1; i < mouths.size(); ++i)
        moved = moved || mouths[i] != mouths[0];
    EXPECT_TRUE(moved) << "shots four frames apart show the speaker's mouth open and closed";

    // Ending the line must also end the movement: within two frames the mouth group is inactive
    // and no longer covers the mouth painted in the face.
    script->FinishDirection();
    game.step(2);
    EXPECT_FALSE(speaker->m_RootOfMouth->activeSelf()) << "once typed, the face's own mouth shows";
}

}  // namespace
