// Typing a line into a label: the text grows by one token a frame and is set every frame, as the story's
// text box does. Compared with laying the whole line out from scratch each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/label_text.h"
#include "engine/ui/library_font.h"

namespace {

const char* kLINE =
    "[FFFFFF]등대 우체국의 아침은 언제나 조용했다. [-][FFCC00]하지만[-][FFFFFF] 오늘은 달랐다. 창밖으로 낯선 "
    "배가 "
    "보였고, 그 배에서 내린 사람은 편지 한 통을 들고 있었다.";

void BM_TypingSameTextEveryFrame(benchmark::State& state) {
    const auto& font = engine::ui::sharedFontMetrics();
    engine::ui::LabelText text;
    text.setOverflow(engine::ui::Overflow::ResizeHeight);
    text.setBox(600, 200);
    text.setText(kLINE);
    text.layout(font);
    for (auto _ : state) {
        text.setText(kLINE);  // unchanged: nothing to do
        benchmark::DoNotOptimize(text.layout(font).m_Height);
    }
}
BENCHMARK(BM_TypingSameTextEveryFrame);

void BM_LayoutWholeLine(benchmark::State& state) {
    const auto& font = engine::ui::sharedFontMetrics();
    engine::ui::LabelText text;
    text.setOverflow(engine::ui::Overflow::ResizeHeight);
    text.setBox(600, 200);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        text.setText(flip ? std::string(kLINE) : std::string(kLINE) + " ");
        benchmark::DoNotOptimize(text.layout(font).m_Height);
    }
}
BENCHMARK(BM_LayoutWholeLine);

}  // namespace

BENCHMARK_MAIN();
