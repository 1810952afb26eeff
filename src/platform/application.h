#pragma once
// The application shell: opens the store, runs frames through a backend (a
// desktop window or headless), and shuts down in order: every component's
// OnApplicationQuit, then the services, then the store.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/world.h"

namespace eng {

struct AppConfig {
    bool headless = false;
    long long frames = -1;  // run this many frames, then quit (-1: until asked)
    float fixedDt = 0;      // > 0: every frame advances the clock by this much
    bool seeded = false;
    uint64_t seed = 0;
    std::string dataDir;    // empty: the user data folder
    std::string screenshot; // written after the last frame
    // (frame, FILE.png): written right after that frame, so that one run can
    // photograph several moments of play.
    std::vector<std::pair<long long, std::string>> screenshotsAt;
    bool dev = false;
    // Nobody watches the run (the bot, or a fixed number of frames): nothing
    // is asked of the player, and a store that cannot be written stops the
    // run instead.
    bool unattended = false;
};

// Pictures the game asks for while it runs (a picture of each view, say):
// each is written right after the frame is drawn, by a backend that can.
class ScreenshotRequests final : public Service {
public:
    void Request(std::string path) { pending_.push_back(std::move(path)); }
    std::vector<std::string> Take() { return std::exchange(pending_, {}); }

private:
    std::vector<std::string> pending_;
};

// What a frontend must do: deliver input and window events, draw a frame.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Init(World& world, std::string* error) = 0;
    // Window and input events; may ask the world to pause or quit.
    virtual void PumpEvents(World& world) = 0;
    virtual void Present(World& world) = 0;
    // Frames are paced to the target frame rate in real time.
    virtual bool realTime() const = 0;
    virtual bool SaveScreenshot(World&, const std::string& /*path*/, std::string* error) {
        *error = "screenshots need the desktop renderer";
        return false;
    }
    // Shows the player a message before the game starts. With a second
    // button, returns whether the player pressed the first one; headless
    // there is nobody to ask: false.
    virtual bool Tell(const std::string& /*title*/, const std::string& /*message*/, const char* /*yes*/,
                      const char* /*no*/) {
        return false;
    }
};

class Application {
public:
    Application(AppConfig config, std::unique_ptr<Backend> backend);
    ~Application();

    // Opens the store, calls setUp (services, first scene), runs frames until
    // quit; returns the process exit code.
    int Run(const std::function<bool(World&)>& setUp);
    World& world() { return *world_; }

private:
    AppConfig config_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<World> world_;
};

// Installs SIGINT/SIGTERM handlers that turn the signal into a clean quit:
// the frame in progress finishes, everything is saved, the run says it was
// stopped, and the process exits 128 + the signal's number (130, 143).
void InstallQuitSignals();
bool QuitSignalled();
// The signal that asked to quit, 0 while none did.
int QuitSignal();

}  // namespace eng
