// showroom-rush: the game's entry point. Chooses the desktop or the headless
// frontend, registers the components and starts the loader scene.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/autoplay_bot.h"
#include "app/harnesses.h"
#include "app/options.h"
#include "app/registration.h"
#include "app/view_pictures.h"
#include "channel/net_time.h"
#include "platform/application.h"
#include "platform/build_info.h"
#include "platform/console.h"
#include "platform/event_log.h"
#include "platform/sdk_config.h"
#include "platform/services.h"
#include "platform/headless/headless_backend.h"
#ifdef SR_DESKTOP_MODULE
#include "platform/desktop_module.h"
#endif
#include "platform/log.h"
#include "platform/world.h"

namespace {

bool HaveDisplay() {
#ifdef SR_DESKTOP_MODULE
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
#else
    return false;  // built without the desktop frontend: always headless
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int code = ParseOptions(argc, argv, &options); code >= 0) return code;
    eng::log::SetVerbose(options.verbose);
    // ---- record, replay, monkey: may set the seed, the clock, the data folder ----
    eng::Recording recording;
    std::string sdkText;
    if (int code = PrepareHarnesses(&options, &recording, &sdkText); code >= 0) return code;
    // The developer console and the debug shortcuts (such as doubling a gate
    // pair) work only in a development run.
    eng::Console::SetDevelopmentRun(options.app.dev);

    if (int code = SettleOptions(&options, HaveDisplay()); code >= 0) return code;
    std::unique_ptr<eng::Backend> backend;
#ifdef SR_DESKTOP_MODULE
    if (!options.app.headless) {
        std::string error;
        backend = eng::LoadDesktopBackend(&error);
        if (!backend) {
            eng::log::Error(error);
            return 1;
        }
    }
#else
    options.app.headless = true;  // built without the desktop frontend
#endif
    if (!backend) backend = std::make_unique<eng::HeadlessBackend>();
    // Scripted runs (tests, screenshots, the bot) stay on device time, so
    // that they never reach an outside host.
    NetTime::autoStart = options.netTime == "on" ||
                         (options.netTime == "auto" && !options.app.headless && !options.app.unattended);

    // The event log outlives the application, so events sent from
    // OnApplicationQuit are still written.
    eng::EventLog events;
    if (!options.eventsFile.empty()) {
        std::string error;
        if (!events.Open(options.eventsFile, &error)) eng::log::Error(error);
    }
    std::string sdkError;
    // A recorded or replayed run reads the configuration's text once, as the
    // recording keeps it. The configuration never stops the game: a missing
    // or broken file is reported and every default applies.
    const bool sdkFromText = !options.recordFile.empty() || !options.replayFile.empty();
    eng::SdkConfig sdk = !sdkFromText        ? eng::SdkConfig::Load(options.sdkConfig, &sdkError)
                         : sdkText.empty()   ? eng::SdkConfig{}
                                             : eng::SdkConfig::Parse(sdkText, "the recorded sdk config", &sdkError);
    if (!sdkError.empty()) eng::log::Error(sdkError + "; playing with the default SDK configuration");

    RegisterAllComponents();
    eng::InstallQuitSignals();
    auto app = std::make_unique<eng::Application>(options.app, std::move(backend));
    bool botStuck = false;
    bool monkeyFailed = false;
    bool reexecute = false;
    const int status = app->Run([&](eng::World& world) {
        eng::InstallEngineServices(world, sdk, &events);
        // The console's restart starts the process again on the desktop, as a
        // phone starts the app again; headless the world reloads the loader
        // scene by itself.
        if (!options.app.headless)
            world.SetRestartHandler([&world, &reexecute] {
                reexecute = true;
                world.RequestQuit();
            });
        if (options.autoplayLevels > 0)
            InstallAutoplayBot(world, {.levels = options.autoplayLevels, .stuck = &botStuck});
        if (!InstallHarnesses(world, options, recording, &monkeyFailed)) return false;
        if (!options.picturesDir.empty()) InstallViewPictures(world, options.picturesDir);
        return world.LoadSceneNow(0);
    });
    const int code = status != 0 ? status : (botStuck || monkeyFailed) ? 1 : 0;
    app.reset();  // the window and the audio device close
    events.Close();
    if (reexecute) {
        std::fflush(nullptr);
        execv("/proc/self/exe", argv);
        std::perror("restart: cannot start the game again");
        return 1;
    }
    // Everything the run saved is committed and the store is closed; what is
    // left is memory (the template cache, the registry) that the process's
    // end frees faster than their destructors. Sanitizer builds exit the
    // normal way so that the leak check still runs.
    if (!eng::kAddressSanitizer) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
