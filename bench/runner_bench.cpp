// The game's cost as it is played, through the real scenes with the
// autoplay bot at the controls, headless at a fixed 1/60 s step:
//   BM_RunnerFrame/level/kept  one frame of a running level (gates, avatar,
//                              UI) with 0 or 13 kept cars in the hall;
//                              "median_us" is the median frame
//   BM_AutoplayedLevel/level   a whole level from its load through the finish,
//                              the level end and the next level's load;
//                              "x_realtime" is game time over wall time
//   BM_TenLevels               ten levels in a row from start-up, as
//                              --autoplay 10 plays them; "max_frame_ms" is the
//                              longest frame, scene loads included
//   make bench   (or build-bench/runner_bench)
#include <benchmark/benchmark.h>

#include "bench_game.h"

namespace {

using bench::Clock;
using bench::HeadlessGame;

void BM_RunnerFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    HeadlessGame game(static_cast<int>(state.range(1)));
    game.Load(level);
    game.StepUntilRunning();
    bench::FrameTimes frames;
    for (auto _ : state) {
        if (!bench::Running()) {
            // The run reached the finish: start the level again, untimed.
            state.PauseTiming();
            game.Load(level);
            game.StepUntilRunning();
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        game.world().Step(bench::kDt);
        const double s = bench::Seconds(t0, Clock::now());
        frames.Add(s);
        state.SetIterationTime(s);
    }
    state.counters["median_us"] = frames.Median() * 1e6;
    state.counters["p99_us"] = frames.Quantile(0.99) * 1e6;
}
// Level 6 (ten gates) and level 12 (the longest road), with an empty and a
// full hall.
BENCHMARK(BM_RunnerFrame)
    ->ArgNames({"level", "kept"})
    ->Args({5, 0})
    ->Args({5, bench::kFullHall})
    ->Args({11, bench::kFullHall})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_AutoplayedLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    HeadlessGame game(bench::kFullHall, {.advance = true, .out = nullptr});
    double simulated = 0, wall = 0;
    bench::FrameTimes frames;
    for (auto _ : state) {
        LevelManager& levels = *GameManager::instance->levelManager;
        const double gameTimeBefore = game.world().time().time;
        const auto t0 = Clock::now();
        game.Load(level);
        const int looping = levels.loopingLevelIndex;
        // Through the level end until the next button has loaded the next level.
        bool next = false;
        for (int i = 0; i < 60 * 240 && !next; ++i) {
            game.Step(&frames);
            next = levels.loopingLevelIndex != looping;
        }
        wall += bench::Seconds(t0, Clock::now());
        simulated += game.world().time().time - gameTimeBefore;
        if (!next) state.SkipWithError("the bot did not reach the next level");
    }
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
    state.counters["game_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["max_frame_ms"] = frames.Max() * 1e3;
}
BENCHMARK(BM_AutoplayedLevel)->ArgName("level")->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond);

void BM_TenLevels(benchmark::State& state) {
    double simulated = 0, wall = 0, longest = 0;
    for (auto _ : state) {
        bench::FrameTimes frames;
        const auto t0 = Clock::now();
        HeadlessGame game(0, {.levels = 10, .out = nullptr}, &frames);
        for (int i = 0; i < 60 * 60 * 30 && !game.world().quitRequested(); ++i) game.Step(&frames);
        wall += bench::Seconds(t0, Clock::now());
        simulated += game.world().time().time;
        longest = std::max(longest, frames.Max());
        if (!game.bot().done()) state.SkipWithError("the bot did not play its ten levels");
    }
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
    state.counters["max_frame_ms"] = longest * 1e3;
}
BENCHMARK(BM_TenLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
