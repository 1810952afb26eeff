// Cost of one frame of the engine's object model.
//   make bench   (or build-bench/frame_bench)
#include <benchmark/benchmark.h>

#include "platform/world.h"

namespace {

// A component that does a little work every frame, like most game scripts.
class Spinner : public eng::Component {
public:
    float angle = 0;
    void Update() override { angle += 90.0f * eng::time().deltaTime; }
};

void BM_EmptyFrame1000Objects(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < 1000; ++i) world.CreateObject("obj" + std::to_string(i));
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame1000Objects);

void BM_Frame1000ObjectsWithUpdate(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < 1000; ++i) world.CreateObject("obj" + std::to_string(i))->AddComponent<Spinner>();
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_Frame1000ObjectsWithUpdate);

}  // namespace
