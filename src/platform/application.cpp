#include "platform/application.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/log.h"
#include "platform/store.h"
#include "platform/world.h"

namespace eng {

namespace {
volatile std::sig_atomic_t quitSignal = 0;
void OnSignal(int) { quitSignal = 1; }
}  // namespace

void InstallQuitSignals() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}
bool QuitSignalled() { return quitSignal != 0; }

Application::Application(AppConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)), backend_(std::move(backend)), world_(std::make_unique<World>()) {}

Application::~Application() = default;

int Application::Run(const std::function<bool(World&)>& setUp) {
    std::string dir = config_.dataDir.empty() ? DefaultDataDir() : config_.dataDir;
    std::string error;
    auto store = Store::Open(StorePathIn(dir), &error);
    if (!store) {
        log::Error("cannot open the save store: " + error);
        return 1;
    }
    SetCurrentStore(std::move(store));

    World& world = *world_;
    World::SetCurrent(&world);
    if (config_.seeded) world.random().Seed(config_.seed);
    if (!backend_->Init(world, &error)) {
        log::Error(error);
        SetCurrentStore(nullptr);
        return 1;
    }
    if (!setUp(world)) {
        SetCurrentStore(nullptr);
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frame = 0;
    int exitCode = 0;
    while (true) {
        backend_->PumpEvents(world);
        if (QuitSignalled()) world.RequestQuit();
        if (world.sceneLoadFailed()) {
            exitCode = 1;  // a scene that cannot load leaves nothing to play
            break;
        }
        if (world.quitRequested()) break;

        float dt = config_.fixedDt;
        auto now = Clock::now();
        if (dt <= 0) dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
        world.Step(dt);
        backend_->Present(world);
        ++frame;
        std::vector<std::string> shots;
        for (const auto& [at, path] : config_.screenshotsAt)
            if (at == frame) shots.push_back(path);
        if (auto* requests = world.GetService<ScreenshotRequests>())
            for (std::string& path : requests->Take()) shots.push_back(std::move(path));
        for (const std::string& path : shots)
            if (!backend_->SaveScreenshot(world, path, &error)) {
                log::Error("screenshot: " + error);
                exitCode = 1;
            }

        if (config_.frames >= 0 && frame >= config_.frames) {
            if (!config_.screenshot.empty() && !backend_->SaveScreenshot(world, config_.screenshot, &error)) {
                log::Error("screenshot: " + error);
                exitCode = 1;
            }
            break;
        }
        if (backend_->realTime()) {
            int fps = world.time().targetFrameRate > 0 ? world.time().targetFrameRate : 60;
            auto frameEnd = now + std::chrono::microseconds(1000000 / fps);
            std::this_thread::sleep_until(frameEnd);
        }
    }
    // Everyone hears about the quit while the store is still open.
    world.Quit();
    world_.reset();
    SetCurrentStore(nullptr);
    return exitCode;
}

}  // namespace eng
