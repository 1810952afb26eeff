// Frames per second of the desktop renderer, under Xvfb with Mesa's
// software OpenGL at the default 540 x 960 window: the main scene as it
// ships, and a busy showcase of a runner level (road, gates, cars, coins,
// particles, a full HUD), and the showroom hall with all 13 podiums filled
// and the character walking.
//   make bench   (or build-bench/render_bench)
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
#include <vector>

#include "app/registration.h"
#include "core/game_manager.h"
#include "core/pref_arrays.h"
#include "core/pref_store.h"
#include "platform/input.h"
#include "ui/ui_manager.h"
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
    Server() {
        if (!ok()) return;
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    bool ok() const { return !x.display().empty(); }
    test::PrivateXvfb x;
};

Server& TheServer() {
    static Server s;
    return s;
}

const char* const kShowcaseMaterials = R"({ "materials": [
  { "name": "bench_sky", "shader": "sky-gradient",
    "colors": { "_TopColor": "#3f86e8", "_MiddleColor": "#cfe6ff", "_BottomColor": "#8fb9d8" } },
  { "name": "bench_road", "color": "#6b7080", "texture": "road_asphalt", "floats": { "_TilingY": 20, "_Glossiness": 0.05 } },
  { "name": "bench_grass", "color": "#7fd36b", "texture": "grass", "floats": { "_Tiling": 8, "_Glossiness": 0 } },
  { "name": "bench_kerb", "color": "#f2f2f2", "texture": "stripes", "floats": { "_TilingY": 40 } },
  { "name": "bench_car", "color": "#e8323c", "floats": { "_Glossiness": 0.7 } },
  { "name": "bench_car2", "color": "#2f7cf6", "floats": { "_Glossiness": 0.7 } },
  { "name": "bench_glass", "color": "#1d2433", "floats": { "_Glossiness": 0.9 } },
  { "name": "bench_tyre", "color": "#202226", "floats": { "_Glossiness": 0.1 } },
  { "name": "bench_gate_good", "shader": "transparent", "color": [0.25, 0.6, 1.0, 0.45] },
  { "name": "bench_gate_bad", "shader": "transparent", "color": [1.0, 0.3, 0.3, 0.45] },
  { "name": "bench_post", "color": "#ffffff", "floats": { "_Glossiness": 0.4 } },
  { "name": "bench_coin", "color": "#ffc83a", "floats": { "_Glossiness": 0.8 }, "colors": { "_EmissionColor": "#402800" } },
  { "name": "bench_cone", "color": "#ff7a1a" },
  { "name": "bench_finish", "color": "#ffffff", "texture": "checker", "floats": { "_TilingX": 2 } }
] })";

std::string Gate(int i, float z) {
    const std::string n = std::to_string(i), zs = std::to_string(z);
    return R"({ "name": "Gate)" + n + R"(", "position": [0, 0, )" + zs + R"(], "children": [
      { "name": "Good", "position": [-1.1, 1.3, 0], "scale": [2.1, 2.4, 0.15], "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "bench_gate_good" } ] },
      { "name": "Bad", "position": [1.1, 1.3, 0], "scale": [2.1, 2.4, 0.15], "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "bench_gate_bad" } ] },
      { "name": "PostL", "position": [-2.25, 1.3, 0], "scale": [0.2, 1.3, 0.2], "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "material": "bench_post" } ] },
      { "name": "PostM", "position": [0, 1.3, 0], "scale": [0.12, 1.3, 0.12], "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "material": "bench_post" } ] },
      { "name": "PostR", "position": [2.25, 1.3, 0], "scale": [0.2, 1.3, 0.2], "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "material": "bench_post" } ] }
    ] })";
}

std::string Car(const std::string& name, const std::string& tag, const std::string& paint, float x, float z, float yaw) {
    auto wheel = [](float wx, float wz) {
        return R"({ "name": "Wheel", "position": [)" + std::to_string(wx) + ", 0.32, " + std::to_string(wz) +
               R"(], "rotation": [0, 0, 90], "scale": [0.64, 0.14, 0.64], "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "material": "bench_tyre" } ] })";
    };
    return R"({ "name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) + ", 0, " +
           std::to_string(z) + R"(], "rotation": [0, )" + std::to_string(yaw) + R"(, 0], "children": [
      { "name": "Body", "position": [0, 0.55, 0], "scale": [1.7, 0.5, 3.6], "components": [ { "type": "MeshRenderer", "mesh": "box", "material": ")" + paint + R"(" } ] },
      { "name": "Cabin", "position": [0, 1.02, -0.25], "scale": [1.4, 0.48, 1.8], "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "bench_glass" } ] },
      { "name": "Roof", "position": [0, 1.27, -0.25], "scale": [1.3, 0.06, 1.6], "components": [ { "type": "MeshRenderer", "mesh": "box", "material": ")" + paint + R"(" } ] },
      )" + wheel(-0.85f, 1.15f) + "," + wheel(0.85f, 1.15f) + "," + wheel(-0.85f, -1.15f) + "," + wheel(0.85f, -1.15f) + R"(
    ] })";
}

std::string ShowcaseScene() {
    std::string objects;
    auto add = [&](const std::string& o) { objects += (objects.empty() ? "" : ",\n") + o; };
    add(R"({ "name": "Main Camera", "tag": "MainCamera", "position": [0, 5.2, -7.5], "rotation": [22, 0, 0],
            "components": [ { "type": "Camera", "fieldOfView": 60, "farClipPlane": 400 } ] })");
    add(R"({ "name": "Sun", "rotation": [50, -35, 0], "components": [ { "type": "Light", "lightType": "directional", "intensity": 1.0, "color": [1, 0.96, 0.9] } ] })");
    add(R"({ "name": "Road", "position": [0, 0, 95], "scale": [0.8, 1, 21], "components": [ { "type": "MeshRenderer", "mesh": "plane", "material": "bench_road" } ] })");
    add(R"({ "name": "Grass", "position": [0, -0.02, 95], "scale": [12, 1, 21], "components": [ { "type": "MeshRenderer", "mesh": "plane", "material": "bench_grass" } ] })");
    add(R"({ "name": "KerbL", "position": [-4.1, 0.06, 95], "scale": [0.25, 0.12, 210], "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "bench_kerb" } ] })");
    add(R"({ "name": "KerbR", "position": [4.1, 0.06, 95], "scale": [0.25, 0.12, 210], "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "bench_kerb" } ] })");
    add(R"({ "name": "Finish", "position": [0, 0.01, 150], "scale": [0.8, 1, 0.3], "components": [ { "type": "MeshRenderer", "mesh": "plane", "material": "bench_finish" } ] })");
    for (int i = 0; i < 8; ++i) add(Gate(i, 14.0f + 17.0f * static_cast<float>(i)));
    add(Car("PlayerCar", "Player", "bench_car", 0, 1.5f, 0));
    add(Car("Rival", "Car", "bench_car2", 2.2f, 24, -8));
    for (int i = 0; i < 24; ++i) {
        const float z = 7.0f + 2.2f * static_cast<float>(i);
        const float x = (i / 6) % 2 ? 1.5f : -1.5f;
        add(R"({ "name": "Coin", "position": [)" + std::to_string(x) + ", 0.8, " + std::to_string(z) +
            R"(], "rotation": [90, 0, 0], "scale": [0.7, 0.06, 0.7], "components": [ { "type": "MeshRenderer", "mesh": "cylinder", "material": "bench_coin" } ] })");
    }
    for (int i = 0; i < 6; ++i)
        add(R"({ "name": "Cone", "position": [)" + std::string(i % 2 ? "3.4" : "-3.4") + ", 0.4, " +
            std::to_string(10.0f + 12.0f * static_cast<float>(i)) +
            R"(], "scale": [0.5, 0.4, 0.5], "components": [ { "type": "MeshRenderer", "mesh": "capsule", "material": "bench_cone" } ] })");
    add(R"({ "name": "Confetti", "position": [0, 0.5, 14], "components": [ { "type": "ParticleSystem", "startColor": [1, 0.85, 0.25, 1],
            "startSpeed": 4, "startSize": 0.35, "startLifetime": 1.4, "emissionRate": 40, "burstCount": 30, "duration": 2 } ] })");
    add(R"({ "name": "Star", "position": [0, 3.6, 14], "scale": [1.2, 1.2, 1], "components": [ { "type": "SpriteRenderer", "sprite": "star", "color": [1, 0.9, 0.3, 1] } ] })");
    // The HUD.
    add(R"({ "name": "HUD", "components": [ { "type": "Canvas", "sortOrder": 1 } ], "children": [
      { "name": "LevelPill", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -120], "sizeDelta": [360, 96] },
          { "type": "Image", "sprite": "pill", "color": [0, 0, 0, 0.35] } ],
        "children": [ { "name": "Label", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Text", "text": "LEVEL 3", "fontSize": 52, "color": [1, 1, 1, 1] } ] } ] },
      { "name": "Progress", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -215], "sizeDelta": [640, 34] },
          { "type": "Image", "sprite": "bar", "color": [1, 1, 1, 0.5] } ],
        "children": [ { "name": "Fill", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image", "sprite": "bar", "color": [0.3, 0.85, 0.35, 1], "imageType": 1, "fillMethod": 0, "fillAmount": 0.42 } ] } ] },
      { "name": "Coins", "components": [
          { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-190, -120], "sizeDelta": [300, 96] },
          { "type": "Image", "sprite": "pill", "color": [0, 0, 0, 0.35] } ],
        "children": [
          { "name": "Icon", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [50, 0], "sizeDelta": [84, 84] },
            { "type": "Image", "sprite": "icon_coin" } ] },
          { "name": "Amount", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [40, 0], "sizeDelta": [-80, 0] },
            { "type": "Text", "text": "1.6K", "fontSize": 54, "alignment": 4, "color": [1, 1, 1, 1] } ] } ] },
      { "name": "Timer", "components": [
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [120, -120], "sizeDelta": [110, 110] },
          { "type": "Image", "sprite": "ring", "color": [1, 1, 1, 0.35] } ],
        "children": [ { "name": "Fill", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image", "sprite": "ring", "color": [1, 0.8, 0.2, 1], "imageType": 1, "fillMethod": 4, "fillOrigin": 2, "fillAmount": 0.65 } ] } ] },
      { "name": "Hint", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 520], "sizeDelta": [900, 100] },
          { "type": "Text", "text": "滑动屏幕控制方向", "fontSize": 58, "color": [1, 1, 1, 1] } ] },
      { "name": "PlayButton", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 330], "sizeDelta": [620, 170] },
          { "type": "Image", "color": [0.25, 0.78, 0.3, 1] }, { "type": "Button" } ],
        "children": [ { "name": "Label", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Text", "text": "TAP TO PLAY", "fontSize": 70, "color": [1, 1, 1, 1] } ] } ] },
      { "name": "Faded", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 140], "sizeDelta": [800, 120] },
          { "type": "CanvasGroup", "alpha": 0.6 }, { "type": "Image", "sprite": "panel", "color": [1, 1, 1, 0.9] } ],
        "children": [ { "name": "Label", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, 0] },
          { "type": "Text", "text": "Collect coins, pick the blue gates and keep the car!", "bestFit": true, "minSize": 20, "maxSize": 60, "color": [0.15, 0.17, 0.25, 1] } ] } ] }
    ] })");
    return R"({ "objects": [ )" + objects + " ] }";
}

// A world with the engine's services, a save store in a temporary folder,
// the desktop window, and a scene.
struct Session {
    std::string dir;
    eng::EventLog events;
    std::unique_ptr<eng::World> world;
    eng::DesktopBackend backend{[] {
        eng::DesktopOptions o;
        o.vsync = false;
        o.audio = false;
        return o;
    }()};
    bool ok = false;
    const char* name;

    explicit Session(bool showcase, bool hall = false) : name(showcase ? "showcase" : hall ? "hall" : "main") {
        dir = (std::filesystem::temp_directory_path() / ("sr-render-bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        std::string error;
        eng::SetCurrentStore(eng::Store::Open(eng::StorePathIn(dir), &error));
        RegisterAllComponents();
        world = std::make_unique<eng::World>();
        eng::World::SetCurrent(world.get());
        if (!backend.Init(*world, &error)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return;
        }
        eng::SdkConfig sdk;
        // The hall is entered through the showroom button, whose plaque
        // would cover it on the desktop.
        if (hall) sdk = eng::SdkConfig::Parse(R"({"channel":{"ads":{"not_ready":["game_in"]}}})", "bench", &error);
        eng::InstallEngineServices(*world, sdk, &events);
        if (showcase) {
            eng::Materials::LoadFromString(kShowcaseMaterials, &error);
            eng::RenderSettings::SetSkybox(eng::Materials::Get("bench_sky"));
            eng::RenderSettings::SetFog(true);
            eng::RenderSettings::SetFogColor({0.81f, 0.9f, 1.0f, 1});
            eng::RenderSettings::SetFogDistances(40, 160);
            eng::SceneLoader::LoadFromString(*world, ShowcaseScene(), &error, "showcase");
            if (!error.empty()) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        } else {
            if (hall) SeedFullHall();
            world->LoadSceneNow(0);
        }
        // Let the scene start (the loader scene opens the main one).
        for (int i = 0; i < 30; ++i) Frame();
        if (hall) EnterHall();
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
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Thirteen kept cars, every slot open.
    static void SeedFullHall() {
        std::vector<std::string> roster;
        for (int i = 0; i < 13; ++i) roster.push_back(std::to_string(i * 2) + ";" + std::to_string(i % 6) + ";-1;-1;-1");
        PrefArrays::SetStringArray("CarList", roster);
        PrefStore::SetInt("LoopingLevels", 12);
        for (int i = 1; i <= 3; ++i) PrefStore::SetInt("Object_reward_podium_" + std::to_string(i), 1);
    }
    // In through the showroom button; a finger holds the joystick pushed up the hall.
    void EnterHall() {
        if (GameManager* hub = GameManager::instance.get()) hub->uiManager->ShowroomButtonClicked();
        for (int i = 0; i < 40; ++i) Frame();
        eng::Input::TouchDown({270, 250});
        Frame();
        eng::Input::TouchMove({290, 330});
    }
    void Frame() {
        backend.PumpEvents(*world);
        world->Step(1.0f / 60.0f);
        backend.Present(*world);
    }
};

void RunFrames(benchmark::State& state, bool showcase, bool hall = false) {
    if (!TheServer().ok()) {
        state.SkipWithError("Xvfb is not installed");
        return;
    }
    Session s(showcase, hall);
    if (!s.ok) {
        state.SkipWithError("the desktop backend did not start");
        return;
    }
    // The process's CPU time over all its threads (the rasteriser's too):
    // the work a frame takes, which a busy machine does not inflate as it
    // does the wall-clock rate.
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    for (auto _ : state) s.Frame();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    const double cpuMs = static_cast<double>(cpu1.tv_sec - cpu0.tv_sec) * 1e3 +
                         static_cast<double>(cpu1.tv_nsec - cpu0.tv_nsec) * 1e-6;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const auto f = s.backend.lastFrame();
    state.counters["meshes"] = f.meshes;
    state.counters["ui"] = f.uiElements;
    state.counters["shadows"] = f.shadows;
    state.counters["particles"] = f.particles;
}

void BM_RenderMainScene(benchmark::State& state) { RunFrames(state, false); }
void BM_RenderShowcaseLevel(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_RenderMainScene)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderShowcaseLevel)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_RenderShowroomHall(benchmark::State& state) { RunFrames(state, false, true); }
BENCHMARK(BM_RenderShowroomHall)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#else

namespace {
void BM_RenderNeedsDesktop(benchmark::State& state) { state.SkipWithError("built without the desktop backend"); }
BENCHMARK(BM_RenderNeedsDesktop);
}  // namespace

#endif
