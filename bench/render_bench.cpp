// Frames per second of the desktop renderer, under Xvfb with Mesa's
// software OpenGL at the default 540 x 960 window, on the game's own scenes
// as a player sees them (a late-game save: 13 kept cars, the bot playing):
//   main      the start screen
//   running   a running level, mid-road
//   levelend  the level end: the reveal, the podium and the decision
//   hall      the hall after a keep: the slot camera on the car just kept,
//             every slot filled, confetti and the garage value
//   walk      the character walking up the full hall
//   strip     the drag strip with a race under way (the player stays in
//             first gear)
// "fps" is the median frame's rate, "low1_fps" the rate of the 99th
// percentile frame (the 1% low), "cpu_ms" the CPU time per frame of all
// threads (steadier on a shared machine). A new scene is one row of kScenes.
//   make bench   (or build-bench/render_bench; pin it: taskset -c 0,1)
// SR_RENDER_BENCH_SHOTS=DIR also writes the last frame of each scene to DIR.
#include <benchmark/benchmark.h>

#ifdef SR_HAVE_DESKTOP

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplay_bot.h"
#include "app/registration.h"
#include "bench_game.h"
#include "bonus/drag_race_controller.h"
#include "level_end/car.h"
#include "level_end/level_end_controller.h"
#include "platform/camera.h"
#include "core/game_manager.h"
#include "ui/ui_manager.h"
#include "platform/input.h"
#include "showroom/showroom_car_data.h"
#include "showroom/showroom_controller.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/event_log.h"
#include "platform/render.h"
#include "platform/scene_loader.h"
#include "platform/sdk_config.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/world.h"
#include "support/xvfb.h"

namespace {

// A private X server for the run, so the numbers do not depend on the
// machine's own display.
struct Server {
    // The member x is built before this body runs, so ok() already tells whether a display came
    // up. The variables must be in the environment before a Session starts its backend, which is
    // why RunFrames asks for the server first. Without a display the environment stays untouched.
    Server() {
        if (!ok()) return;
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    bool ok() const { return !x.display().empty(); }
    test::PrivateXvfb x;
};

// Started on first use and kept until the process exits. The benchmark library may call a
// benchmark function several times while it settles on an iteration count, and all those calls,
// from both scenes, share this one server.
Server& TheServer() {
    static Server s;
    return s;
}

// The game in a desktop window on a scratch data folder with a late-game
// save of `keptCars` cars, the bot installed.
struct Session {
    bench::ScratchDir dir;
    // The services get a pointer to this log, so it is declared before the world and outlives it.
    eng::EventLog events;
    std::unique_ptr<eng::World> world;
    // The options are filled in by a lambda called on the spot, because the backend takes them at
    // construction. With vsync on, the frame rate would be held to the display's refresh and say
    // little about the renderer.
    eng::DesktopBackend backend{[] {
        eng::DesktopOptions o;
        o.vsync = false;
        o.audio = false;
        return o;
    }()};
    // Stays false if the backend fails to start. RunFrames then skips the benchmark and the
    // destructor takes no screenshot.
    bool ok = false;
    // Points at a string literal, so nothing has to free it. It is also the screenshot's file
    // name.
    const char* name;

    Session(const char* sceneName, bool bot, bool ads, int keptCars) : name(sceneName) {
        eng::log::SetVerbose(false);
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir.path.string()), &error));
        bench::SeedKeptCars(keptCars);
        RegisterAllComponents();
        world = std::make_unique<eng::World>();
        eng::World::SetCurrent(world.get());
        world->random().Seed(11);
        if (!backend.Init(*world, &error)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return;
        }
        eng::SdkConfig sdk;
        if (!ads) {
            sdk.mediation.interstitialReady = false;
            sdk.channel.allReady = false;
        }
        eng::InstallEngineServices(*world, sdk, &events);
        if (bot) InstallAutoplayBot(*world, {.advance = false, .out = nullptr});
        world->LoadSceneNow(0);
        // Let the scene start (the loader scene opens the main one).
        for (int i = 0; i < 30; ++i) Frame();
        ok = true;
    }
    ~Session() {
        if (const char* shots = std::getenv("SR_RENDER_BENCH_SHOTS"); shots && ok) {
            std::string error;
            const std::string path = std::string(shots) + "/" + name + ".png";
            if (!backend.SaveScreenshot(*world, path, &error)) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        }
        if (world) world->Quit();
        world.reset();
        eng::SetCurrentStore(nullptr);
    }
    void Frame() {
        backend.PumpEvents(*world);
        world->Step(bench::kDt);
        backend.Present(*world);
    }
    // Game frames without drawing, to reach a state quickly.
    template <class Pred>
    void StepUntil(Pred done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) world->Step(bench::kDt);
    }
};

// The main scene's drag strip: two of the level's cars on the lanes, the
// countdown, and the race under way.
void StartRace(Session& s) {
    GameManager* hub = GameManager::instance.get();
    DragRaceController* race = hub ? hub->dragRaceController.get() : nullptr;
    PlayerController* player = hub ? hub->playerControllerReference.get() : nullptr;
    LevelEndController* end = player ? player->levelEndController.get() : nullptr;
    if (!race || !end || end->carList.size() < 7) return;
    end->enabledDragCar = end->carList[5];
    race->InitializeDragScene();
    race->PlaceEnemyToPosition();
    race->PlacePlayerToPosition(end->carList[6]->gameObject());
    // As after the race button: only the race camera draws.
    for (eng::Camera* camera : eng::Camera::allCameras())
        if (camera->gameObject() != race->dragCameraReference.get()) camera->SetEnabled(false);
    for (int i = 0; i < 60 * 5; ++i) s.Frame();
}

// How each scene is reached from the start screen.
struct Scene {
    const char* name;
    bool bot;  // the bot plays (it starts a run and stops at the decision)
    bool ads;  // full-screen ads are ready (off where one would cover the view)
    int kept;  // cars in the hall at the start
    void (*prepare)(Session&);
};

const Scene kScenes[] = {
    {"main", false, false, bench::kFullHall, [](Session&) {}},
    {"running", true, true, bench::kFullHall,
     [](Session& s) {
         s.StepUntil(bench::Running, 600);
         s.StepUntil([] { return bench::Player() && bench::Player()->transform().position().z > 40; }, 600);
     }},
    {"levelend", true, true, bench::kFullHall,
     [](Session& s) {
         s.StepUntil(bench::Running, 600);
         s.StepUntil([] { return !bench::Running(); }, 60 * 120);
         for (int i = 0; i < 60; ++i) s.Frame();
     }},
    // The last slot filled the way a keep fills it: the roster grows by the
    // revealed car, the hall is placed again and the slot camera shows it.
    {"hall", false, false, bench::kFullHall - 1,
     [](Session& s) {
         if (ShowroomController* showroom = GameManager::instance ? GameManager::instance->showroomController.get() : nullptr) {
             showroom->newCarCandidate = ShowroomCarData::NewRecord(1, 3);
             showroom->SaveNewCarToShowroom();
         }
         for (int i = 0; i < 60; ++i) s.Frame();
     }},
    // In through the start screen's showroom button, a finger holding the
    // joystick pushed up the hall: the character walks past the podiums.
    {"walk", false, false, bench::kFullHall,
     [](Session& s) {
         if (GameManager* hub = GameManager::instance.get()) hub->uiManager->ShowroomButtonClicked();
         for (int i = 0; i < 40; ++i) s.Frame();
         eng::Input::TouchDown({270, 250});
         s.Frame();
         eng::Input::TouchMove({290, 330});
     }},
    {"strip", false, false, bench::kFullHall, StartRace},
};

void RunFrames(benchmark::State& state, const Scene& scene) {
    if (!TheServer().ok()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    Session s(scene.name, scene.bot, scene.ads, scene.kept);
    if (!s.ok) {
        state.SkipWithError("the desktop backend did not start");
        return;
    }
    scene.prepare(s);
    bench::FrameTimes frames;
    // The process's CPU time over all its threads (the rasteriser's too):
    // the work a frame takes, which a busy machine does not inflate as it
    // does the wall-clock rate.
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    for (auto _ : state) {
        const auto t0 = bench::Clock::now();
        s.Frame();
        const double sec = bench::Seconds(t0, bench::Clock::now());
        frames.Add(sec);
        state.SetIterationTime(sec);
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    const double cpuMs = static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) * 1e3 +
                         static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec) * 1e-6;
    const double median = frames.Median(), p99 = frames.Quantile(0.99);
    state.counters["fps"] = median > 0 ? 1 / median : 0;
    state.counters["low1_fps"] = p99 > 0 ? 1 / p99 : 0;
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const auto f = s.backend.lastFrame();
    state.counters["meshes"] = f.meshes;
    state.counters["ui"] = f.uiElements;
    state.counters["shadows"] = f.shadows;
    state.counters["particles"] = f.particles;
}

const bool kRegistered = [] {
    for (const Scene& scene : kScenes)
        benchmark::RegisterBenchmark((std::string("BM_Render/") + scene.name).c_str(),
                                     [&scene](benchmark::State& st) { RunFrames(st, scene); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(300);
    return true;
}();

}  // namespace

#else

namespace {
// Keeps the program building and listing a benchmark without the desktop backend, with the reason
// in its output.
void BM_RenderNeedsDesktop(benchmark::State& state) { state.SkipWithError("built without the desktop backend"); }
BENCHMARK(BM_RenderNeedsDesktop);
}  // namespace

#endif
