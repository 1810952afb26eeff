// The whole binary as a player or a script starts it, process start-up and
// teardown included (each run is a fresh process on a scratch data folder):
//   BM_BinaryHelp        showroom-rush --help
//   BM_BinaryFirstFrame  --headless --frames 1: start to the end of the
//                        first frame, and exit
//   BM_BinaryTenLevels   --headless --autoplay 10 --seed 1; "x_realtime" is
//                        the game time played (the last event's time) over
//                        the run's wall time, "x_cpu" over its CPU time
// "cpu_ms" is the process's CPU time, steadier than the wall time when other
// work shares the machine.
//   make bench   (or build-bench/binary_bench)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench_game.h"

extern char** environ;

namespace {

using bench::Clock;

// CPU seconds (user and system) of the children waited for so far: steadier
// than wall time on a machine other work shares.
double ChildCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Runs the game with `args`, its output thrown away or written to `out`;
// false when it failed.
bool Run(std::vector<std::string> args, const std::string& out = "/dev/null") {
    args.insert(args.begin(), SR_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SR_BINARY, &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The bot's level lines ("level N: ...") in its report.
int LevelLines(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.rfind("level ", 0) == 0) ++n;
    return n;
}

// The game time of the last line of an event log ("t":seconds).
double LastEventTime(const std::string& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    const size_t at = last.rfind("\"t\":");
    return at == std::string::npos ? 0 : std::stod(last.substr(at + 4));
}

void Timed(benchmark::State& state, const std::vector<std::string>& args, bool scratchData) {
    bench::FrameTimes runs, cpu;
    for (auto _ : state) {
        bench::ScratchDir dir;
        std::vector<std::string> a = args;
        if (scratchData) a.insert(a.end(), {"--data-dir", dir.path.string()});
        const double cpu0 = ChildCpuSeconds();
        const auto t0 = Clock::now();
        const bool ok = Run(a);
        const double s = bench::Seconds(t0, Clock::now());
        cpu.Add(ChildCpuSeconds() - cpu0);
        state.SetIterationTime(s);
        runs.Add(s);
        if (!ok) state.SkipWithError("the game failed");
    }
    state.counters["median_ms"] = runs.Median() * 1e3;
    state.counters["cpu_ms"] = cpu.Median() * 1e3;
}

void BM_BinaryHelp(benchmark::State& state) { Timed(state, {"--help"}, false); }
void BM_BinaryFirstFrame(benchmark::State& state) { Timed(state, {"--headless", "--frames", "1"}, true); }
BENCHMARK(BM_BinaryHelp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BinaryFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BinaryTenLevels(benchmark::State& state) {
    double simulated = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        bench::ScratchDir dir;
        const std::string events = (dir.path / "events.jsonl").string();
        const std::string report = (dir.path / "bot.txt").string();
        const double cpu0 = ChildCpuSeconds();
        const auto t0 = Clock::now();
        // The frame cap (about 28 minutes of game, ten levels take five)
        // ends a run whose bot is stuck instead of waiting for it forever.
        const bool ok = Run({"--headless", "--autoplay", "10", "--seed", "1", "--frames", "100000", "--data-dir",
                             (dir.path / "data").string(), "--events", events},
                            report);
        const double s = bench::Seconds(t0, Clock::now());
        cpu += ChildCpuSeconds() - cpu0;
        state.SetIterationTime(s);
        wall += s;
        simulated += LastEventTime(events);
        if (!ok) state.SkipWithError("the game failed");
        else if (LevelLines(report) < 10) state.SkipWithError("the bot did not play its ten levels");
    }
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
    state.counters["x_cpu"] = cpu > 0 ? simulated / cpu : 0;  // game time over CPU time
}
BENCHMARK(BM_BinaryTenLevels)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
