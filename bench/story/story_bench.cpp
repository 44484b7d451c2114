// Face compositing against a plain copy of the same pixels, skips across 2,500 to 80,000 rows, and one frame
// of a stage with background, two characters and the text box.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/core/game_object.h"
#include "engine/testing/headless_game.h"
#include "engine/ui/ui_camera.h"
#include "game/frame/game_manager.h"
#include "game/frame/k_tag.h"
#include "game/frame/pool_manager.h"
#include "game/screens/story/story_templates.h"
#include "game/stage/character/face_composite.h"
#include "game/stage/script/ui_script.h"
#include "game/stage/vn_stage_resources.h"
#include "game/story/player/vn_script_manager.h"

namespace {

class BenchPlayer : public VNScriptManager<BenchPlayer> {
    ENGINE_COMPONENT(BenchPlayer, VNScriptManager<BenchPlayer>)
public:
    void UpdateApplicationFocus(bool) override {}
    void FinishEpisode(VNStoryData::kESCAPE, bool) override {}
    void PlayBGM(const VNSoundData&) override {}
    void PlayEffect(const VNSoundData&) override {}
    void UpdateToNext() override {}
    std::string GetText(const VNScriptData& data) override { return data.KOREAN; }
};

void FaceComposite1000x2000(benchmark::State& state) {
    auto body = engine::gfx::Texture::create(1000, 2000, "body_0");
    body->fill({10, 20, 30, 255});
    auto face = engine::gfx::Texture::create(256, 256, "face_1");
    face->fill({200, 100, 50, 200});
    for (auto _ : state)
        benchmark::DoNotOptimize(FaceComposite::Compose(body.get(), face.get(), 0, -300));
}
BENCHMARK(FaceComposite1000x2000)->Unit(benchmark::kMillisecond);

void PlainCopy1000x2000(benchmark::State& state) {
    auto body = engine::gfx::Texture::create(1000, 2000, "body_0");
    for (auto _ : state) {
        auto copy = engine::gfx::Texture::create(1000, 2000);
        std::memcpy(copy->mutableBytes().data(), body->bytes().data(), body->bytes().size());
        copy->apply();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(PlainCopy1000x2000)->Unit(benchmark::kMillisecond);

struct Stage {
    engine::HeadlessGame game;
    BenchPlayer* player = nullptr;
    Stage() {
        engine::GameObject* root = engine::GameObject::create("UIRoot");
        root->setTag("UIRoot");
        engine::GameObject::create("StageCamera", root)->setTag(engine::ui::kMAIN_CAMERA_TAG);
        GameManager::Instance()->Initialization(kTAG::UIRoot, 720, 1280, ScreenOrientation::Portrait);
        PoolManager::Instance()->Initialization(kTAG::UIRoot);
        StoryTemplates::Register();
        VNStageResources::SetTextureLoader([](std::string_view, std::string_view path) {
            auto t = engine::gfx::Texture::create(320, 620, engine::gfx::fileStem(path));
            t->fill({180, 160, 150, 255});
            return t;
        });
        player = BenchPlayer::Instance();
        player->OnBackgroundEvent<UIBackground>(StoryTemplates::kBACKGROUND);
        player->OnCharacterEvent<UICharacter>(StoryTemplates::kCHARACTER);
        player->OnScriptEvent<UIScript>(StoryTemplates::kSCRIPT);
        game.step();
    }
};

// 2,500 and 32 times as many rows: the time should grow 32 times, not 1,024. 2,500 rows fit in the caches and
// 80,000 do not; 20,000 and 80,000 compare two sizes that both come from memory.
void SkipAcrossRows(benchmark::State& state) {
    Stage stage;
    const int count = static_cast<int>(state.range(0));
    std::vector<VNStoryData> rows(count);
    for (int i = 0; i < count; ++i) {
        rows[i].INDEX = i + 1;
        rows[i].SCRIPT.KOREAN = "줄";
        if (i % 100 == 0)
            rows[i].BG.IMAGE_NAME = "bg_" + std::to_string(i % 3);
    }
    // Both sizes end on the first row's background, so no iteration loads a picture (the skip lands on the
    // picture already shown, and so does the next play); otherwise 80,000 rows would end on another one and
    // load two pictures an iteration that 2,500 rows never load, and the ratio would count picture loads.
    rows.back().BG.IMAGE_NAME = rows.front().BG.IMAGE_NAME;
    stage.player->SetEpisodeData(rows);
    for (auto _ : state) {
        stage.player->Play(BenchPlayer::kSCRIPT_TYPE::Script);
        stage.player->Skip();
    }
}
BENCHMARK(SkipAcrossRows)->Arg(2500)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void OneFrameOfAFullStage(benchmark::State& state) {
    Stage stage;
    VNStoryData row;
    row.INDEX = 1;
    row.BG = {"bg_harbor", VNBackgroundData::kEFFECT::Flicker, -1, 0};
    row.CHARACTER = {{.CODE = 2, .FACE = 1, .POSITION = VNCharacterData::kPOSITION::Left},
                     {.CODE = 3, .FACE = 2, .MOUTH = true, .POSITION = VNCharacterData::kPOSITION::Right}};
    row.SCRIPT = {.NAME_CODE = 2, .KOREAN = std::string(400, 'a')};
    stage.player->SetEpisodeData({row});
    // Each iteration starts the row again and runs its first second, while the flicker runs, both characters
    // are shown and the text types; a frame's cost is the iteration's time divided by 60.
    constexpr int kFRAMES = 60;
    for (auto _ : state) {
        state.PauseTiming();
        stage.player->Play(BenchPlayer::kSCRIPT_TYPE::Script);
        state.ResumeTiming();
        for (int frame = 0; frame < kFRAMES; ++frame)
            stage.game.step();
    }
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFRAMES,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(OneFrameOfAFullStage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
