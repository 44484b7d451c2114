// The text size drawn: the talk box with a long line at each size, rendered offscreen at 720 x 1280. The
// larger the size, the taller the printed text, and at every size it ends above the box's inner edge. The
// pictures are written to build/debug/test-shots for a look.
#include <filesystem>
#include <map>
#include <random>

#include "engine/gfx/atlas.h"
#include "engine/gfx/offscreen_renderer.h"
#include "engine/ui/scene_renderer.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_system.h"
#include "game/frame/preference_manager.h"
#include "game/services/read_aloud/reading_settings.h"
#include "game/stage/script/ui_script.h"
#include "tests/game/stage/stage_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace gfx = engine::gfx;
using kSIZE = ReadingSettings::kSIZE;

// The talk box on screen (pixel rows from the top): its centre is 480 below the screen centre, it is 680 x
// 260, and the text must end 15 above its bottom edge.
constexpr int kBOX_LEFT = 20, kBOX_RIGHT = 700, kBOX_TOP = 990, kBOX_BOTTOM = 1250;
constexpr int kTEXT_LIMIT = 1235;

struct ReadingScreenshotTest : StageFixture {
    std::unique_ptr<engine::ui::UiSystem> ui;
    engine::ui::SceneRenderer* renderer = nullptr;
    fs::path prefs;

    void SetUp() override {
        StageFixture::SetUp();
        prefs =
            fs::temp_directory_path() / ("reading_shot_" + std::to_string(std::random_device{}()) + ".json");
        PreferenceManager::Instance()->Open(prefs);
        ReadingSettings::Instance().Reload();
        ui = std::make_unique<engine::ui::UiSystem>(game.app());
        uiRoot->addComponent<engine::ui::UiRoot>();
        engine::GameObject::create("UICamera", uiRoot)->addComponent<engine::ui::UiCamera>();
        auto target = gfx::OffscreenRenderer::create(720, 1280);
        ASSERT_NE(target, nullptr);
        auto scene = std::make_unique<engine::ui::SceneRenderer>(*ui, std::move(target));
        renderer = scene.get();
        game.app().setRenderer(std::move(scene));
    }
    void TearDown() override {
        game.app().setRenderer(nullptr);
        fs::remove(prefs);
        ReadingSettings::Instance().Reload();
        StageFixture::TearDown();
    }
    gfx::TexturePtr Capture() { return static_cast<gfx::OffscreenRenderer*>(&renderer->target())->capture(); }
};

// Top and bottom pixel rows (from the top) of the light text inside the box, or {-1, -1}.
std::pair<int, int> TextRows(const gfx::Texture& frame) {
    int first = -1, last = -1;
    for (int top = kBOX_TOP + 10; top < kBOX_BOTTOM - 4; ++top) {
        const int y = frame.height() - 1 - top;
        for (int x = kBOX_LEFT + 20; x < kBOX_RIGHT - 20; ++x) {
            const gfx::Color32 p = frame.pixel(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) {
                if (first < 0)
                    first = top;
                last = top;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(ReadingScreenshotTest, EachTextSizeDrawsTallerTextThatStaysInsideTheTalkBox) {
    gm().Push<UIScript>(StoryTemplates::kSCRIPT);
    auto* script = gm().GetObject<UIScript>();
    ASSERT_NE(script, nullptr);
    const gfx::AtlasPtr atlas =
        gfx::Atlas::load(std::string(STORY_TEST_SOURCE_DIR) + "/build/content/package/Atlas/Common32.asset");
    ASSERT_NE(atlas, nullptr) << "the demo content is not built";
    for (engine::ui::Sprite* sprite : script->gameObject().getComponentsInChildren<engine::ui::Sprite>(true))
        if (!sprite->atlas() && !sprite->spriteName().empty())
            sprite->setAtlas(atlas);

    const fs::path shots = fs::path(STORY_TEST_BINARY_DIR) / "test-shots";
    fs::create_directories(shots);
    std::map<kSIZE, int> heights;
    for (kSIZE size : {kSIZE::Small, kSIZE::Normal, kSIZE::Large}) {
        ReadingSettings::Instance().SetSize(size);
        script->UpdateUI(
            {.KOREAN = "바닷바람이 우체국 간판을 흔들었다. 여기가 할머니가 평생 사신 마을이구나. 왼쪽은 "
                       "빵집, 오른쪽은 도서관, 그리고 언덕 위에는 등대가 있다. 편지가 맞다면 오늘 밤 "
                       "불이 꺼진다.",
             .TYPE = VNScriptData::kTYPE::BottomTalkBox},
            false, [] {});
        script->FinishDirection();
        game.step(2);
        gfx::TexturePtr frame = Capture();
        ASSERT_NE(frame, nullptr);
        frame->savePng(
            (shots / ("reading-size-" + std::to_string(static_cast<int>(size)) + ".png")).string());
        const auto [first, last] = TextRows(*frame);
        ASSERT_GE(first, 0) << "no text drawn at size " << static_cast<int>(size);
        EXPECT_LE(last, kTEXT_LIMIT) << "the text leaves the talk box at size " << static_cast<int>(size);
        heights[size] = last - first;
    }
    EXPECT_LT(heights[kSIZE::Small], heights[kSIZE::Normal]);
    EXPECT_LT(heights[kSIZE::Normal], heights[kSIZE::Large]);
}

}  // namespace
