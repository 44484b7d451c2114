// Per-frame cost of the frame loop with many updating components or many live routines.
// Reported as nanoseconds per frame (the benchmark's time per iteration is one frame).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/app.h"
#include "engine/app/headless_platform.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// Does about the least an update can do, one clock read and one addition, so the measured frame is
// mostly the cost of reaching each component.
class Ticker : public Component {
    ENGINE_COMPONENT(Ticker, Component)
public:
    float m_Elapsed = 0;
    void update() override { m_Elapsed += Time::deltaTime(); }
};

class Waiter : public Component {
    ENGINE_COMPONENT(Waiter, Component)
public:
    int m_Frames = 0;
    Routine loop() {
        // Never returns, so the routine stays alive for the whole run. The co_await is what hands
        // control back to the frame; without it the loop would spin forever.
        for (;;) {
            ++m_Frames;
            co_await NextFrame{};
        }
    }
    Routine timed() {
        for (;;) {
            // The counter follows the wait here, so it counts completed half-second waits and not
            // frames.
            co_await Wait(0.5f);
            ++m_Frames;
        }
    }
};

std::unique_ptr<App> makeApp() {
    return std::make_unique<App>(std::make_unique<HeadlessPlatform>());
}

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    auto app = makeApp();
    const int count = static_cast<int>(state.range(0));
    // Builds groups of ten children: 10,000 gives 1,000 parents. The count should be a multiple of
    // ten, as 15 would create only 10 tickers while the label still says 15.
    for (int i = 0; i < count / 10; ++i) {
        auto* parent = GameObject::create("Group");
        for (int k = 0; k < 10; ++k)
            GameObject::create("Item", parent)->addComponent<Ticker>();
    }
    // One frame runs untimed, so work that happens only in the first frame after creation stays
    // out of the result.
    app->step();
    for (auto _ : state)
        app->step();
    state.SetLabel(std::to_string(count) + " components");
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kNanosecond);

void BM_FrameWithRoutinesEveryFrame(benchmark::State& state) {
    auto app = makeApp();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* w = GameObject::create("Routine")->addComponent<Waiter>();
        // The coroutine works on the members of w, and the same component starts it.
        w->startRoutine(w->loop());
    }
    app->step();
    for (auto _ : state)
        app->step();
    state.SetLabel(std::to_string(count) + " routines resuming every frame");
}
BENCHMARK(BM_FrameWithRoutinesEveryFrame)->Arg(1000)->Unit(benchmark::kNanosecond);

void BM_FrameWithTimedRoutines(benchmark::State& state) {
    auto app = makeApp();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* w = GameObject::create("Routine")->addComponent<Waiter>();
        // The setup matches the every-frame benchmark except for the routine, so at equal counts
        // the difference between the two is the cost of resuming against waiting.
        w->startRoutine(w->timed());
    }
    app->step();
    for (auto _ : state)
        app->step();
    state.SetLabel(std::to_string(count) + " routines in timed waits");
}
BENCHMARK(BM_FrameWithTimedRoutines)->Arg(1000)->Unit(benchmark::kNanosecond);

// Baseline for the ratios: an empty frame.
void BM_EmptyFrame(benchmark::State& state) {
    auto app = makeApp();
    for (auto _ : state)
        app->step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
