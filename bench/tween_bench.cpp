// Per-frame cost of running tweens: our tween service against the tweeny
// library doing the same work (10,000 float tweens, each written to its own
// float every frame). Items per second are tween updates per second.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace {

struct Floats : eng::Component {
    std::vector<float> values;
};

constexpr float kFrame = 1.0f / 60;
constexpr float kLong = 1e6f;  // long enough that no tween ends during a run

// Floats written directly (Tween::Float): the pooled fast path.
void BM_OurFloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::World world;
    eng::InstallTweens(world);
    auto* floats = world.CreateObject("floats")->AddComponent<Floats>();
    floats->values.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        eng::Tween::Float(floats, &floats->values[static_cast<size_t>(i)], 1.0f, kLong + static_cast<float>(i))
            .SetEase(eng::Ease::InOutQuad);
    world.Step(kFrame);  // the frame they were made in does not count
    for (auto _ : state) {
        world.Step(kFrame);
        benchmark::DoNotOptimize(floats->values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OurFloatTweens)->Arg(10000);

// The same values through a getter and a setter (Tween::To).
void BM_OurGetterSetterTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::World world;
    eng::InstallTweens(world);
    auto* floats = world.CreateObject("floats")->AddComponent<Floats>();
    floats->values.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float* v = &floats->values[static_cast<size_t>(i)];
        eng::Tween::To(floats, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kLong + static_cast<float>(i))
            .SetEase(eng::Ease::InOutQuad);
    }
    world.Step(kFrame);
    for (auto _ : state) {
        world.Step(kFrame);
        benchmark::DoNotOptimize(floats->values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OurGetterSetterTweens)->Arg(10000);

// Local moves of transforms, for scale: the transform write dominates.
void BM_OurLocalMoveTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::World world;
    eng::InstallTweens(world);
    for (int i = 0; i < n; ++i) {
        eng::GameObject* g = world.CreateObject("box");
        eng::Tween::LocalMove(g->transform(), {1, 2, 3}, kLong).SetEase(eng::Ease::InOutQuad);
    }
    world.Step(kFrame);
    for (auto _ : state) {
        world.Step(kFrame);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OurLocalMoveTweens)->Arg(10000);

// tweeny: one tween per float, stepped and written back each frame. Its
// durations are 16-bit, so the longest one is stepped one unit per frame and
// rewound (outside the timing) before it could end.
void BM_TweenyFloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(n));
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(60000).via(tweeny::easing::quadraticInOut));
    int frames = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(1);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
        if (++frames == 50000) {
            state.PauseTiming();
            for (auto& t : tweens) t.seek(0);
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenyFloatTweens)->Arg(10000);

}  // namespace
