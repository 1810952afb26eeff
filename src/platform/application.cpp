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
void OnSignal(int sig) { quitSignal = sig; }

// A message box does not wrap its text: break it into lines of about 60
// characters at spaces (a long path stays whole).
std::string Wrapped(const std::string& text) {
    std::string out, line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > 60) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line;
}

// Opens the store of the data folder, recovering a damaged one, and settles
// what to do when it cannot be written. False when the run must not go on.
bool OpenStore(const AppConfig& config, const std::string& dir, Backend& backend, bool windowUp) {
    PlayerStore opened = OpenPlayerStore(dir);
    if (!opened.store) {
        const std::string line = "cannot open the save store: " + opened.error;
        log::Error(line);
        // A player who started the window reads no log: say it there too.
        if (windowUp && !config.unattended) backend.Tell("Saved progress", Wrapped(line), nullptr, "Quit");
        return false;
    }
    for (const std::string& notice : opened.notices) {
        log::Error(notice);
        if (windowUp && !config.unattended) backend.Tell("Saved progress", Wrapped(notice), nullptr, nullptr);
    }
    if (opened.store->ReadOnly()) {
        const std::string line = "the save store " + opened.store->Path() +
                                 " cannot be written: progress would not be saved";
        if (!windowUp || config.unattended) {
            log::Error(line + "; not playing (make it writable, or give --data-dir a folder of your own)");
            return false;
        }
        if (!backend.Tell("Saved progress", Wrapped(line + ". Play anyway, without saving?"), "Play without saving", "Quit")) {
            log::Error(line + "; the player chose to quit");
            return false;
        }
        log::Warning(line + "; playing on without saving, as the player chose");
        opened.store->SetMemoryOnly();
    }
    SetCurrentStore(std::move(opened.store));
    return true;
}

const char* SignalName(int sig) { return sig == SIGTERM ? "SIGTERM" : sig == SIGINT ? "SIGINT" : "a signal"; }
}  // namespace

void InstallQuitSignals() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}
bool QuitSignalled() { return quitSignal != 0; }
int QuitSignal() { return quitSignal; }

Application::Application(AppConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)), backend_(std::move(backend)), world_(std::make_unique<World>()) {}

Application::~Application() = default;

int Application::Run(const std::function<bool(World&)>& setUp) {
    std::string dir = config_.dataDir.empty() ? DefaultDataDir() : config_.dataDir;
    std::string error;
    // One running game per data folder: a second one would overwrite the
    // first one's progress with its own.
    DataDirLock lock;
    if (!lock.Acquire(dir, &error)) {
        log::Error(error);
        // A message box needs no window: the player who started this copy
        // learns why nothing opens.
        if (!config_.headless && !config_.unattended) backend_->Tell("Saved progress", Wrapped(error), nullptr, "Quit");
        return 1;
    }

    World& world = *world_;
    World::SetCurrent(&world);
    if (config_.seeded) world.random().Seed(config_.seed);
    if (!backend_->Init(world, &error)) {
        log::Error(error);
        return 1;
    }
    if (!OpenStore(config_, dir, *backend_, !config_.headless)) return 1;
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
    if (const int sig = QuitSignal(); sig != 0) {
        log::Warning(std::string("stopped by ") + SignalName(sig) + " after frame " + std::to_string(frame) +
                     "; progress is saved");
        if (exitCode == 0) exitCode = 128 + sig;
    }
    return exitCode;
}

}  // namespace eng
