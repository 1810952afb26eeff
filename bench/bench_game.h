#pragma once
// The real game for the benchmarks: the loader and main scenes on a scratch
// data folder, optionally with a late-game save (every hall slot open and
// filled), and the autoplay bot at the controls. Header-only, shared by the
// benchmark programs.
#include <stdlib.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/registration.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/log.h"
#include "platform/sdk_config.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/world.h"
#include "runner/player_controller.h"

namespace bench {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60;

// The hall's slots: six front ones, four back ones opening by level 13 and
// three reward podiums.
constexpr int kFullHall = 13;

inline double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A folder under the system's temporary folder, removed with the object.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sr_bench_XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The save of a player who has kept `cars` cars: the counter past level 13
// (every back slot open), the reward podiums unlocked, one plain car of each
// model on the roster.
inline void SeedKeptCars(int cars) {
    if (cars <= 0) return;
    PrefStore::SetInt("LoopingLevels", 13);
    for (int i = 1; i <= 3; ++i) PrefStore::SetInt("Object_reward_podium_" + std::to_string(i), 1);
    std::vector<std::string> roster;
    for (int i = 0; i < cars; ++i) roster.push_back(std::to_string(i + 1) + ";" + std::to_string(i % 6) + ";-1;-1;-1");
    PrefArrays::SetStringArray("CarList", roster);
}

inline PlayerController* Player() {
    return GameManager::instance ? GameManager::instance->playerControllerReference.get() : nullptr;
}
inline bool Running() {
    PlayerController* p = Player();
    return p && p->gameStarted && !p->gameEnded;
}

// Order statistics of frame times, in seconds.
struct FrameTimes {
    std::vector<double> s;
    void Add(double seconds) { s.push_back(seconds); }
    double Quantile(double q) const {
        if (s.empty()) return 0;
        std::vector<double> v = s;
        std::sort(v.begin(), v.end());
        const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1);
        return v[q <= 0 ? 0 : i];
    }
    double Median() const { return Quantile(0.5); }
    double Max() const { return s.empty() ? 0 : *std::max_element(s.begin(), s.end()); }
};

// The headless game with the bot installed. The store opens on the scratch
// folder before the scenes load, so a seeded save is what the game starts on.
class HeadlessGame {
public:
    explicit HeadlessGame(int keptCars = 0, AutoplayBot::Options bot = {.advance = false, .out = nullptr},
                          FrameTimes* startFrames = nullptr) {
        Start([keptCars] { SeedKeptCars(keptCars); }, &bot, startFrames);
    }
    // Without the bot, on the save that `seed` writes (a view's benchmark
    // drives the game itself).
    explicit HeadlessGame(const std::function<void()>& seed) { Start(seed, nullptr, nullptr); }
    ~HeadlessGame() {
        world_->Quit();
        world_.reset();
        eng::SetCurrentStore(nullptr);
    }

    eng::World& world() { return *world_; }
    AutoplayBot& bot() { return *bot_; }
    // One frame; its wall time goes to `times` when given.
    void Step(FrameTimes* times = nullptr) {
        const auto t0 = Clock::now();
        world_->Step(kDt);
        if (times) times->Add(Seconds(t0, Clock::now()));
    }
    // Loads regular level `index` afresh.
    void Load(int index) {
        PrefStore::SetInt("CurrentLevel", index);
        GameManager::instance->levelManager->LoadFromStart();
    }
    // Steps until the bot has started the run (at most 10 s of game).
    bool StepUntilRunning() {
        for (int i = 0; i < 600 && !Running(); ++i) Step();
        return Running();
    }

private:
    void Start(const std::function<void()>& seed, const AutoplayBot::Options* bot, FrameTimes* startFrames) {
        eng::log::SetVerbose(false);
        RegisterAllComponents();
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir_.path.string()), &error));
        seed();
        world_ = std::make_unique<eng::World>();
        world_->random().Seed(11);
        eng::InstallEngineServices(*world_, eng::SdkConfig{}, nullptr);
        if (bot) bot_ = &InstallAutoplayBot(*world_, *bot);
        const auto t0 = Clock::now();
        world_->LoadSceneNow(0);
        if (startFrames) startFrames->Add(Seconds(t0, Clock::now()));
        for (int i = 0; i < 5; ++i) Step(startFrames);
    }

    ScratchDir dir_;
    std::unique_ptr<eng::World> world_;
    AutoplayBot* bot_ = nullptr;
};

}  // namespace bench
