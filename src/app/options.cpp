#include "app/options.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

int ParseOptions(int argc, char** argv, Options* out) {
    CLI::App cli{"Showroom Rush - carry a car through the money gates, then keep it, sell it or race it."};
    Options& o = *out;
    cli.add_flag("--headless", o.app.headless,
                 "Run without a window or sound (also the default when no display is available)");
    cli.add_option("--autoplay", o.autoplayLevels,
                   "Let the bot play N levels through the real UI, printing one line per level, then quit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.app.seed, "Seed the game's random generator for a reproducible run");
    cli.add_option("--data-dir", o.app.dataDir,
                   "Folder of the save store (default: $XDG_DATA_HOME/showroom-rush or ~/.local/share/showroom-rush)");
    cli.add_option("--sdk-config", o.sdkConfig,
                   "JSON file that configures the simulated ad, analytics and channel SDKs")
        ->check(CLI::ExistingFile);
    cli.add_option("--events", o.eventsFile, "Append every analytics and channel event to FILE as JSON lines");
    cli.add_option("--frames", o.app.frames, "Run N frames, then quit cleanly")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", o.app.screenshot, "After the last frame (see --frames), write it to FILE.png");
    // Several pictures of one run: FRAME:FILE.png, as often as wanted.
    std::vector<std::string> shotsAt;
    cli.add_option("--screenshot-at", shotsAt,
                   "Write frame FRAME to FILE.png (FRAME:FILE.png); may be given several times in one run")
        ->each([](const std::string& v) {
            const size_t colon = v.find(':');
            if (colon == 0 || colon == std::string::npos || colon > 12 || colon + 1 == v.size() ||
                v.find_first_not_of("0123456789") != colon)
                throw CLI::ValidationError("--screenshot-at", "expected FRAME:FILE.png, got " + v);
        });
    cli.add_option("--pictures", o.picturesDir,
                   "Write a picture of each view to DIR the first time it is shown (NN_view.png); with --autoplay, "
                   "pictures of play");
    cli.add_option("--fixed-dt", o.app.fixedDt,
                   "Advance the game clock by SECONDS every frame instead of real time (headless default 1/60)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--dev", o.app.dev, "Development run: the developer console (backquote or F1), the testers' panel and debug shortcuts "
                 "(X doubles the gate pair ahead; in the drag race C shifts up, S restarts the rev needle)");
    cli.add_option("--net-time", o.netTime,
                   "Ask the time endpoints of assets/net_time.json for the clock: auto (only in a window run "
                   "without --frames), on or off (device time)")
        ->check(CLI::IsMember({"auto", "on", "off"}));
    cli.add_flag("-v,--verbose", o.verbose, "Log informational messages too");
    // ---- reliability harnesses ----
    cli.add_option("--record", o.recordFile,
                   "Record the run (seed, options, SDK configuration, the store at the start, every input) to FILE");
    cli.add_option("--replay", o.replayFile,
                   "Play a recording back headless, with no other input, into a fresh data folder "
                   "(--data-dir, which must hold no save, or a new temporary one)")
        ->check(CLI::ExistingFile)
        ->excludes("--record")
        ->excludes("--autoplay");
    cli.add_option("--monkey", o.monkeyInputs,
                   "Press, drag and hold at random N times through the real input path (with --seed), "
                   "checking the game's invariants every frame, then quit")
        ->check(CLI::NonNegativeNumber)
        ->excludes("--replay");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    o.app.seeded = cli.count("--seed") > 0;
    for (const std::string& v : shotsAt) {
        const size_t colon = v.find(':');
        o.app.screenshotsAt.emplace_back(std::stoll(v.substr(0, colon)), v.substr(colon + 1));
    }
    return -1;
}
