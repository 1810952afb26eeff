// The runner level's cost, through the real scenes with the autoplay bot at
// the controls:
//   BM_RunnerFrame     one frame of a running level with all its gates, the
//                      avatar and the UI live (the "median_us" counter is the
//                      median frame; target under 20 microseconds)
//   BM_AutoplayedLevel a whole level from its load to the finish at a fixed
//                      1/60 s step, bot included ("x_realtime" is simulated
//                      game time per second of wall time; target 1,000 or more)
//   make bench   (or build-bench/runner_bench)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/registration.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_store.h"
#include "platform/event_log.h"
#include "platform/log.h"
#include "platform/sdk_config.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/world.h"
#include "runner/player_controller.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60;

// The game started on a scratch data folder, with the bot installed.
class Game {
public:
    Game() {
        std::string tmpl = (fs::temp_directory_path() / "runner_bench_XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        RegisterAllComponents();
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.string()), &error));
        world_ = std::make_unique<eng::World>();
        world_->random().Seed(11);
        eng::InstallEngineServices(*world_, eng::SdkConfig{}, nullptr);
        world_->LoadSceneNow(0);
        for (int i = 0; i < 5; ++i) world_->Step(kDt);
        bot_ = &InstallAutoplayBot(*world_, {.advance = false, .out = nullptr});
    }
    ~Game() {
        world_.reset();
        eng::SetCurrentStore(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    eng::World& world() { return *world_; }
    AutoplayBot& bot() { return *bot_; }
    PlayerController* player() const {
        return GameManager::instance ? GameManager::instance->playerControllerReference.get() : nullptr;
    }
    // Loads regular level `index` afresh.
    void Load(int index) {
        PrefStore::SetInt("CurrentLevel", index);
        GameManager::instance->levelManager->LoadFromStart();
    }
    // Steps until the bot has started the run.
    void StepUntilRunning() {
        for (int i = 0; i < 600; ++i) {
            world_->Step(kDt);
            if (PlayerController* p = player(); p && p->gameStarted && !p->gameEnded) return;
        }
    }

private:
    fs::path dir_;
    std::unique_ptr<eng::World> world_;
    AutoplayBot* bot_ = nullptr;
};

void BM_RunnerFrame(benchmark::State& state) {
    eng::log::SetVerbose(false);
    Game game;
    const int level = static_cast<int>(state.range(0));
    game.Load(level);
    game.StepUntilRunning();
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        PlayerController* p = game.player();
        if (!p || p->gameEnded) {
            // The run reached the finish: start the level again, untimed.
            state.PauseTiming();
            game.Load(level);
            game.StepUntilRunning();
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        game.world().Step(kDt);
        const auto t1 = Clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        frames.push_back(s);
        state.SetIterationTime(s);
    }
    if (!frames.empty()) {
        std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
        state.counters["median_us"] = frames[frames.size() / 2] * 1e6;
    }
}
// Level 6 (ten gates) and level 12 (the longest road).
BENCHMARK(BM_RunnerFrame)->Arg(5)->Arg(11)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AutoplayedLevel(benchmark::State& state) {
    eng::log::SetVerbose(false);
    Game game;
    const int level = static_cast<int>(state.range(0));
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        const size_t before = game.bot().results().size();
        const double gameTimeBefore = game.world().time().time;
        const auto t0 = Clock::now();
        game.Load(level);
        for (int i = 0; i < 60 * 120 && game.bot().results().size() == before; ++i) game.world().Step(kDt);
        const auto t1 = Clock::now();
        simulated += game.world().time().time - gameTimeBefore;
        wall += std::chrono::duration<double>(t1 - t0).count();
        if (game.bot().results().size() == before) state.SkipWithError("the bot did not finish the level");
    }
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
    state.counters["game_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoplayedLevel)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond);

}  // namespace
