// The showroom hall's cost, on the real main scene with every podium filled:
//   BM_HallWalkFrame  one frame of the character walking a full hall (13 cars)
//                     with the joystick held and turning, trigger volumes,
//                     the navigation mesh and the UI live ("median_us" is the
//                     median frame; target under 20 microseconds)
//   BM_KeepPlacesCar  saving a kept car onto a hall of 12 (the keep's frame:
//                     only the new car is made)
//   BM_RebuildHall    the full rebuild of a hall of 13, for comparison
//   make bench   (or build-bench/showroom_bench)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/registration.h"
#include "bench_game.h"
#include "core/game_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdk_config.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/world.h"
#include "showroom/char_movement.h"
#include "showroom/showroom_controller.h"
#include "ui/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60;
constexpr int kCars = 13;

// The game on a scratch data folder whose roster fills every podium.
class Hall {
public:
    explicit Hall(int cars)
        : game_([cars] {
              std::vector<std::string> roster;
              for (int i = 0; i < cars; ++i)
                  roster.push_back(std::to_string(i * 2) + ";" + std::to_string(i % 6) + ";-1;-1;-1");
              PrefArrays::SetStringArray("CarList", roster);
              PrefStore::SetInt("LoopingLevels", 12);  // the back hall and all its slots open
              for (int i = 1; i <= 3; ++i) PrefStore::SetInt("Object_reward_podium_" + std::to_string(i), 1);
          }) {}
    eng::World& world() { return game_.world(); }
    GameManager& hub() { return *GameManager::instance; }
    void Enter() {
        hub().uiManager->ShowroomButtonClicked();
        for (int i = 0; i < 60; ++i) game_.world().Step(kDt);
    }

private:
    bench::HeadlessGame game_;
};

void BM_HallWalkFrame(benchmark::State& state) {
    eng::log::SetVerbose(false);
    Hall hall(kCars);
    hall.Enter();
    if (!hall.hub().showroomCharReference->movementEnabled) state.SkipWithError("the character does not walk");
    const eng::Vector2 base{540, 560};
    eng::Input::TouchDown(base);
    hall.world().Step(kDt);
    bench::FrameTimes frames;
    int frame = 0;
    for (auto _ : state) {
        // The push turns slowly, so the walk sweeps the hall, its walls and podiums.
        const float a = static_cast<float>(frame++) * 0.01f;
        eng::Input::TouchMove(base + eng::Vector2{std::cos(a), std::sin(a)} * 120.0f);
        const auto t0 = Clock::now();
        hall.world().Step(kDt);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        frames.Add(s);
        state.SetIterationTime(s);
    }
    state.counters["median_us"] = frames.Median() * 1e6;
}
BENCHMARK(BM_HallWalkFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_KeepPlacesCar(benchmark::State& state) {
    eng::log::SetVerbose(false);
    Hall hall(kCars - 1);
    ShowroomController& showroom = *hall.hub().showroomController;
    for (auto _ : state) {
        state.PauseTiming();
        showroom.GenerateShowroomCar(kCars * 2 - 1, 0);
        state.ResumeTiming();
        showroom.SaveNewCarToShowroom();
        state.PauseTiming();
        // Undo: drop the record and rebuild the hall of 12.
        std::vector<std::string> roster = PrefArrays::GetStringArray("CarList");
        roster.pop_back();
        PrefArrays::SetStringArray("CarList", roster);
        showroom.SortShowroomCars();
        showroom.CancelInvoke();
        hall.world().Step(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeepPlacesCar)->Unit(benchmark::kMicrosecond);

// For comparison: the full rebuild of a hall of 13 (entering the showroom,
// leaving it through the exit).
void BM_RebuildHall(benchmark::State& state) {
    eng::log::SetVerbose(false);
    Hall hall(kCars);
    ShowroomController& showroom = *hall.hub().showroomController;
    for (auto _ : state) {
        showroom.SortShowroomCars();
        state.PauseTiming();
        hall.world().Step(kDt);  // the old cars go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildHall)->Unit(benchmark::kMicrosecond);

}  // namespace
