// The drag race's cost, through the real scenes:
//   BM_RaceFrame   one frame of a running race on the strip: both cars, the
//                  dial's needle and engine tweens, the progress pins, the
//                  finish trigger and the race screen live, with a shift in
//                  the perfect window in every gear ("median_us" is the
//                  median frame; target under 20 microseconds, the runner's
//                  logic budget)
//   make bench   (or build-bench/bonus_bench)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/registration.h"
#include "bench_game.h"
#include "bonus/drag_car.h"
#include "bonus/drag_race_controller.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/log.h"
#include "platform/sdk_config.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "runner/avatar_controller.h"
#include "runner/player_controller.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60;

class Game {
public:
    Game()
        : game_([] {
              PrefStore::SetInt("LoopingLevels", 4);
              PrefStore::SetInt("CurrentLevel", 4);
              PrefStore::SetInt("DragTutorialCompleted", 1);
          }) {}

    eng::World& world() { return game_.world(); }
    DragRaceController& race() { return *GameManager::instance->dragRaceController; }

    // A fresh bonus level, its podium, and the race up to the green light.
    bool StartRace() {
        GameManager& hub = *GameManager::instance;
        hub.levelManager->LoadBonusLevel(0);
        Steps(3);
        PlayerController* player = hub.playerControllerReference.get();
        if (!player) return false;
        player->totalWorth = 70000;
        player->avatarReference->SelectModelIndex(player->totalWorth);
        player->FinishOperations();
        for (int i = 0; i < 60 * 20 && !eng::UI::Press(game_.world(), "UI/LevelEnd/RaceCanvas/RaceButton"); ++i) Steps(1);
        for (int i = 0; i < 60 * 6 && !race().isRacing; ++i) Steps(1);
        return race().isRacing;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) game_.world().Step(kDt);
    }

private:
    bench::HeadlessGame game_;
};

void BM_RaceFrame(benchmark::State& state) {
    eng::log::SetVerbose(false);
    Game game;
    if (!game.StartRace()) {
        state.SkipWithError("the race did not start");
        return;
    }
    bench::FrameTimes frames;
    for (auto _ : state) {
        DragCar& car = *game.race().playerCarReference;
        if (car.finishedRace) {
            state.PauseTiming();
            if (!game.StartRace()) {
                state.SkipWithError("the race did not start again");
                break;
            }
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        const float a = DragCar::MappedAngle(car.CursorZ());
        if (car.moving && a > -45 && a <= -35 && !car.cursorDownSequence.IsPlaying()) game.race().OnGearUpButtonClicked();
        game.world().Step(kDt);
        const auto t1 = Clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        frames.Add(s);
        state.SetIterationTime(s);
    }
    state.counters["median_us"] = frames.Median() * 1e6;
}
BENCHMARK(BM_RaceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
