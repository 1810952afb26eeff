// Cost of saving one changed value while 200 keys are stored: the player
// store (SQLite, one committed write per change) against a plain text file
// holding the same 200 keys that is rewritten whole and atomically on every
// change (write a temporary file, rename it over the old one).
//
// Each benchmark times every single write and reports, besides the mean in
// the Time column, the median and the 99th percentile of one write as the
// counters median_us, p99_us and p999_us. They come in pairs of equal durability:
//   BM_Store_AppCrash   vs BM_TextFile_Rename       a killed game loses
//                                                   nothing saved (no flush)
//   BM_Store_PowerLoss  vs BM_TextFile_FsyncRename  also survives a power
//                                                   cut (waits for the disk)
// BM_Store_GameMode is the game's own use: kAppCrash, with the write-ahead
// log moved into the file and a backup taken between levels (every 40
// writes, untimed), as the level end does. Target: p999_us within 200.
//
// Run it:
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DSR_BUILD_BENCH=ON
//   cmake --build build-bench --target store_bench
//   ./build-bench/store_bench --benchmark_counters_tabular=true
// The files go to $SR_BENCH_DIR, else the system's temporary folder. Disk
// flushes cost nothing on a RAM-backed folder (tmpfs), so point SR_BENCH_DIR
// at a folder on a real disk to see what a player's machine pays.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/pref_store.h"
#include "platform/store.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 200;

std::string KeyName(int i) {
    return "key_" + std::to_string(i);
}

class ScratchDir {
public:
    ScratchDir() {
        const char* base = std::getenv("SR_BENCH_DIR");
        std::string tmpl = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) / "store_bench_XXXXXX";
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Collects the time of each write and turns it into the reported numbers.
class WriteTimer {
public:
    explicit WriteTimer(benchmark::State& state) : state_(state) { samples_.reserve(1 << 16); }

    template <typename F>
    void Time(F&& write) {
        const auto start = std::chrono::steady_clock::now();
        write();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state_.SetIterationTime(took.count());
        samples_.push_back(took.count() * 1e6);
    }

    ~WriteTimer() {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        const size_t n = samples_.size();
        state_.counters["median_us"] = samples_[n / 2];
        auto at = [&](double q) { return samples_[std::min(n - 1, static_cast<size_t>(std::ceil(q * n)) - 1)]; };
        state_.counters["p99_us"] = at(0.99);
        state_.counters["p999_us"] = at(0.999);
    }

private:
    benchmark::State& state_;
    std::vector<double> samples_;
};

void StoreWrite(benchmark::State& state, eng::Durability durability, bool levelEnds = false) {
    ScratchDir dir;
    std::string error;
    eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir.path().string()), &error, durability));
    if (!eng::CurrentStore()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back(KeyName(i));
        PrefStore::SetInt(keys.back(), i);
    }
    {
        WriteTimer timer(state);
        int value = kKeys;
        for (auto _ : state) {
            const std::string& key = keys[value % kKeys];
            ++value;
            timer.Time([&] {
                if (!PrefStore::SetInt(key, value)) state.SkipWithError("write failed");
            });
            if (levelEnds && value % 40 == 0) {
                std::string error;
                eng::CurrentStore()->Backup((dir.path() / "player.db.backup").string(), &error);
            }
        }
    }
    eng::SetCurrentStore(nullptr);
}

// The same keys as "key=value" lines, rewritten whole on every change.
void TextFileWrite(benchmark::State& state, bool fsyncs) {
    ScratchDir dir;
    const std::string path = (dir.path() / "player.txt").string();
    const std::string temp = path + ".tmp";
    const int dirFd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    std::map<std::string, int> values;
    for (int i = 0; i < kKeys; ++i) values[KeyName(i)] = i;

    auto save = [&]() {
        std::string text;
        for (const auto& [k, v] : values) text += k + "=" + std::to_string(v) + "\n";
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fsyncs) ok = ok && fsync(fd) == 0;
        if (fd >= 0) ok = close(fd) == 0 && ok;
        ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
        if (fsyncs) ok = ok && fsync(dirFd) == 0;  // makes the rename itself durable
        return ok;
    };
    if (dirFd < 0 || !save()) {
        state.SkipWithError("cannot write the text file");
        return;
    }
    {
        WriteTimer timer(state);
        int value = kKeys;
        for (auto _ : state) {
            const std::string key = KeyName(value % kKeys);
            ++value;
            timer.Time([&] {
                values[key] = value;
                if (!save()) state.SkipWithError("write failed");
            });
        }
    }
    close(dirFd);
}

void BM_Store_AppCrash(benchmark::State& state) { StoreWrite(state, eng::Durability::kAppCrash); }
void BM_Store_PowerLoss(benchmark::State& state) { StoreWrite(state, eng::Durability::kPowerLoss); }
void BM_Store_GameMode(benchmark::State& state) { StoreWrite(state, eng::Durability::kAppCrash, true); }
void BM_TextFile_Rename(benchmark::State& state) { TextFileWrite(state, false); }
void BM_TextFile_FsyncRename(benchmark::State& state) { TextFileWrite(state, true); }

}  // namespace

BENCHMARK(BM_Store_GameMode)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Store_AppCrash)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_TextFile_Rename)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Store_PowerLoss)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_TextFile_FsyncRename)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
