/*
 * Sets up a recorded, replayed or monkey run in two stages. PrepareHarnesses has to run before
 * main settles the options and builds the application, because it changes the options, pins the
 * wall clock and fills the recording's header. InstallHarnesses later takes that same recording
 * into the new world and hooks in the input player, the recorder or the monkey before the first
 * scene loads.
 */
#include "app/harnesses.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/autoplay_monkey.h"
#include "platform/build_info.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/wall_clock.h"
#include "platform/world.h"

namespace {

bool ReadText(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    // An empty file sets the failbit on s, not on in, so it still counts as read and gives an
    // empty text.
    s << in.rdbuf();
    *out = s.str();
    return !in.bad();
}

// The command that plays a recording back, for failure messages.
std::string ReplayCommand(const std::string& recordFile) {
    return recordFile.empty() ? std::string() : "showroom-rush --replay " + recordFile;
}

}  // namespace

int PrepareHarnesses(Options* options, eng::Recording* recording, std::string* sdkText) {
    Options& o = *options;
    if (!o.replayFile.empty()) {
        std::string error;
        auto loaded = eng::Recording::Load(o.replayFile, &error);
        if (!loaded) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        if (loaded->build != eng::BuildVersion()) {
            std::fprintf(stderr,
                         "%s was recorded by build %s; this is build %s, which cannot replay it exactly. "
                         "Replay it with the build that made it.\n",
                         o.replayFile.c_str(), loaded->build.c_str(), std::string(eng::BuildVersion()).c_str());
            return 2;
        }
        *recording = std::move(*loaded);
        eng::WallClock::Pin(recording->clockStart);
        o.app.headless = true;
        // The recorded values replace whatever --seed, --fixed-dt or --dev gave on this command
        // line, since another seed or step would lead the same inputs into a different run.
        o.app.seeded = recording->seeded;
        o.app.seed = recording->seed;
        o.app.fixedDt = recording->fixedDt;
        o.app.dev = recording->dev;
        *sdkText = recording->sdkConfig;
        if (o.app.dataDir.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/showroom-rush-replay-XXXXXX";
            // mkdtemp rewrites the six X in place, so from here on pattern holds the name of the
            // folder just made.
            if (!mkdtemp(pattern.data())) {
                std::fprintf(stderr, "cannot create a data folder for the replay\n");
                return 1;
            }
            o.app.dataDir = pattern;
            std::printf("replay: data folder %s\n", pattern.c_str());
        }
        if (!eng::RestoreStore(*recording, o.app.dataDir, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        return -1;
    }
    if (!o.recordFile.empty()) {
        if (!o.sdkConfig.empty() && !ReadText(o.sdkConfig, sdkText)) {
            std::fprintf(stderr, "cannot read %s\n", o.sdkConfig.c_str());
            return 2;
        }
        // A replay steps its clock the same way every frame, so a recorded
        // run does too, in a window as well.
        if (o.app.fixedDt <= 0) o.app.fixedDt = 1.0f / 60.0f;
        recording->build = std::string(eng::BuildVersion());
        recording->seeded = o.app.seeded;
        recording->seed = o.app.seed;
        // Copied after the default step is filled in, so without --fixed-dt the header holds 1/60
        // and the replay steps alike.
        recording->fixedDt = o.app.fixedDt;
        recording->dev = o.app.dev;
        recording->sdkConfig = *sdkText;
        recording->clockStart = eng::WallClock::SystemUnixSeconds();
        // Pinned to the very second written in the header; a replay pins to clockStart too, so
        // both runs start at the same time.
        eng::WallClock::Pin(recording->clockStart);
        eng::SnapshotStore(o.app.dataDir.empty() ? eng::DefaultDataDir() : o.app.dataDir, recording);
    } else if (o.app.headless && (o.autoplayLevels > 0 || o.monkeyInputs > 0)) {
        // The bot and the monkey run headless far faster than real time: the
        // game's dates follow the run's own time from its start, as in a
        // recorded run, so that a seed and a save play the same way again.
        eng::WallClock::Pin(eng::WallClock::SystemUnixSeconds());
    }
    return -1;
}

bool InstallHarnesses(eng::World& world, const Options& options, const eng::Recording& recording,
                      bool* monkeyFailed) {
    if (!options.replayFile.empty()) {
        eng::InputPlayer::Install(world, recording);
        return true;
    }
    if (!options.recordFile.empty()) {
        eng::Recording header = recording;
        eng::InstallInput(world);
        // The screen can be asked for only once InstallInput has run, so this field is completed
        // here, in a copy because recording is const.
        header.screen = world.GetService<eng::InputService>()->screen();
        std::string error;
        if (!eng::InputRecorder::Install(world, options.recordFile, std::move(header), &error)) {
            eng::log::Error(error);
            return false;
        }
    }
    if (options.monkeyInputs > 0) {
        MonkeyOptions m;
        m.inputs = options.monkeyInputs;
        // Without --seed the monkey still gets a fixed seed of its own.
        m.seed = options.app.seeded ? options.app.seed : 1;
        // main owns this flag and reads it after Run returns, so it outlives the world; when set,
        // it turns a status of 0 into exit code 1.
        m.failed = monkeyFailed;
        m.replayCommand = ReplayCommand(options.recordFile);
        InstallMonkey(world, m);
    }
    return true;
}
