/*
 * Turns the command line into Options in two passes. ParseOptions lets CLI11 read the arguments,
 * then checks numbers and paths itself; a bad value is thrown as Usage and ends as one printed
 * line and code 2. SettleOptions must run later, after PrepareHarnesses, since a replay sets the
 * headless flag and the data folder it reads. It fills defaults that depend on several options
 * together and refuses a run that nothing would end. Both return -1 to go on, otherwise the exit
 * code.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/store.h"

namespace {

// A usage error: the message already names the option.
struct Usage {
    std::string message;
};

template <class T>
std::optional<T> Whole(const std::string& text) {
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so p must have reached the end: '12x'
    // yields 12 but leaves p at the x, and the result is nullopt. A value too large for T gives
    // nullopt as well.
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

template <class T>
T WholeIn(const char* option, const std::string& text, T lo, T hi) {
    // Tell a number that does not fit from text that is no number at all.
    const bool numeric = !text.empty() && text.find_first_not_of("+-0123456789") == std::string::npos &&
                         text.find_first_of("0123456789") != std::string::npos;
    if (!numeric) throw Usage{fmt::format("{}: '{}' is not a whole number", option, text)};
    std::optional<T> v = Whole<T>(text);
    // Digits that do not fit T end up here: '99999999999' for an int is numeric, Whole gives
    // nullopt, and the user is told the range. '-1' for the unsigned seed goes the same way, as
    // from_chars takes no minus sign for unsigned types.
    if (!v || *v < lo || *v > hi) throw Usage{fmt::format("{}: {} is outside {} .. {}", option, text, lo, hi)};
    return *v;
}

double SecondsIn(const char* option, const std::string& text, double lo, double hi) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    const bool parsed = p == text.data() + text.size() && !text.empty();
    // '1e999' is well formed but too large for a double: from_chars reads all of it and reports
    // result_out_of_range, so it passes here and gets the range message below.
    if (!parsed || (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw Usage{fmt::format("{}: '{}' is not a number", option, text)};
    // from_chars also accepts 'inf' and 'nan'. Both comparisons are false for a NaN, so without
    // isfinite it would be let through.
    if (ec == std::errc::result_out_of_range || !std::isfinite(v) || v < lo || v > hi)
        throw Usage{fmt::format("{}: {} is outside {:g} .. {:g} seconds", option, text, lo, hi)};
    return v;
}

// The code that reads these options takes an empty string as not given, so an explicit empty value
// is refused instead of being silently ignored.
void NotEmpty(const char* option, const std::string& text) {
    if (text.empty()) throw Usage{fmt::format("{}: needs a non-empty value", option)};
}

void UsageLine(const std::string& message) {
    std::fprintf(stderr, "showroom-rush: %s (see --help)\n", message.c_str());
}

}  // namespace

int ParseOptions(int argc, char** argv, Options* out) {
    CLI::App cli{"Showroom Rush - carry a car through the money gates, then keep it, sell it or race it."};
    Options& o = *out;
    // These are taken as text so that the checks after the parse can name the option and its
    // range. Flags and paths go straight into *out, which may be half filled when the return value
    // is not -1.
    std::string autoplay, seed, frames, fixedDt;
    cli.add_flag("--headless", o.app.headless,
                 "Run without a window or sound (also the default when no display is available); needs "
                 "--autoplay or --frames");
    cli.add_option("--autoplay", autoplay,
                   fmt::format("Let the bot play N levels (1 .. {}) through the real UI, printing one line per "
                               "level, then quit. Without --data-dir it plays on a folder of its own, 'autoplay' "
                               "inside the default data folder, never on the player's save",
                               kMaxAutoplayLevels))
        ->type_name("N");
    cli.add_option("--seed", seed, "Seed the game's random generator for a reproducible run")->type_name("S");
    cli.add_option("--data-dir", o.app.dataDir,
                   "Folder of the save store (default: $XDG_DATA_HOME/showroom-rush or ~/.local/share/showroom-rush)")
        ->type_name("DIR");
    cli.add_option("--sdk-config", o.sdkConfig,
                   "JSON file that configures the simulated ad, analytics and channel SDKs (a missing or broken "
                   "file is reported and the defaults apply)")
        ->type_name("FILE");
    cli.add_option("--events", o.eventsFile, "Append every analytics and channel event to FILE as JSON lines")
        ->type_name("FILE");
    cli.add_option("--frames", frames, fmt::format("Run N frames (1 .. {}), then quit cleanly", kMaxFrames))
        ->type_name("N");
    cli.add_option("--screenshot", o.app.screenshot,
                   "After the last frame of --frames, write it to FILE as a PNG (.png is added when missing)")
        ->type_name("FILE");
    // Several pictures of one run: FRAME:FILE.png, as often as wanted.
    std::vector<std::string> shotsAt;
    cli.add_option("--screenshot-at", shotsAt,
                   "Write frame FRAME to FILE.png (FRAME:FILE.png); may be given several times in one run")
        ->each([](const std::string& v) {
            const size_t colon = v.find(':');
            // Only digits may stand before the first colon: '120:a.png' passes with colon at 3,
            // while ':a.png', '120:' and 'x:a.png' are refused. At most 12 digits get through,
            // which keeps the stoll after the parse from overflowing.
            if (colon == 0 || colon == std::string::npos || colon > 12 || colon + 1 == v.size() ||
                v.find_first_not_of("0123456789") != colon)
                throw CLI::ValidationError("--screenshot-at", "expected FRAME:FILE.png, got " + v);
        })
        ->type_name("FRAME:FILE");
    cli.add_option("--pictures", o.picturesDir,
                   "Write a picture of each view to DIR the first time it is shown (NN_view.png); with --autoplay, "
                   "pictures of play")
        ->type_name("DIR");
    cli.add_option("--fixed-dt", fixedDt,
                   fmt::format("Advance the game clock by SECONDS ({:g} .. {:g}) every frame instead of real time "
                               "(headless default 1/60)",
                               kMinFixedDt, kMaxFixedDt))
        ->type_name("SECONDS");
    cli.add_flag("--dev", o.app.dev,
                 "Development run: the developer console (backquote or F1), the testers' panel and debug "
                 "shortcuts (X doubles the gate pair ahead; in the drag race C shifts up, S restarts the rev needle)");
    // main compares this text with 'on' and 'auto' and treats the rest as off, so without the
    // membership check a misspelt mode would quietly mean off.
    cli.add_option("--net-time", o.netTime,
                   "Ask the time endpoints of assets/net_time.json for the clock: auto (only in a window run "
                   "without --frames or --autoplay), on or off (device time)")
        ->check(CLI::IsMember({"auto", "on", "off"}))
        ->type_name("MODE");
    cli.add_flag("-v,--verbose", o.verbose, "Log informational messages too");
    // ---- reliability harnesses ----
    cli.add_option("--record", o.recordFile,
                   "Record the run (seed, options, SDK configuration, the store at the start, every input) to FILE");
    // excludes looks the other option up by name at this point, so --record and --autoplay have to
    // be registered before --replay.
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
    // The help exceptions derive from ParseError, so they must be caught before it; otherwise
    // --help would print a usage error and return 2 instead of the help text and 0.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        UsageLine(e.what());
        return 2;
    }
    try {
        if (cli.count("--autoplay")) o.autoplayLevels = WholeIn<int>("--autoplay", autoplay, 1, kMaxAutoplayLevels);
        if (cli.count("--seed")) {
            o.app.seed = WholeIn<uint64_t>("--seed", seed, 0, UINT64_MAX);
            // Kept apart from the value because 0 is a valid seed.
            o.app.seeded = true;
        }
        if (cli.count("--frames")) o.app.frames = WholeIn<long long>("--frames", frames, 1, kMaxFrames);
        if (cli.count("--fixed-dt"))
            o.app.fixedDt = static_cast<float>(SecondsIn("--fixed-dt", fixedDt, kMinFixedDt, kMaxFixedDt));
        if (cli.count("--data-dir")) NotEmpty("--data-dir", o.app.dataDir);
        if (cli.count("--events")) NotEmpty("--events", o.eventsFile);
        if (cli.count("--sdk-config")) NotEmpty("--sdk-config", o.sdkConfig);
        if (cli.count("--pictures")) NotEmpty("--pictures", o.picturesDir);
        for (const std::string& v : shotsAt) {
            // Splits at the first colon, as the check during the parse did, so the file name may
            // contain colons of its own.
            const size_t colon = v.find(':');
            o.app.screenshotsAt.emplace_back(std::stoll(v.substr(0, colon)), v.substr(colon + 1));
        }
        if (cli.count("--screenshot")) {
            NotEmpty("--screenshot", o.app.screenshot);
            // Relies on --frames having been stored above; a negative count means it was not
            // given.
            if (o.app.frames < 0) throw Usage{"--screenshot: needs --frames N, the frame to picture"};
            // The suffix is appended, not swapped: 'shot' becomes 'shot.png' and 'shot.jpg'
            // becomes 'shot.jpg.png'.
            if (std::filesystem::path(o.app.screenshot).extension() != ".png") o.app.screenshot += ".png";
        }
    } catch (const Usage& u) {
        UsageLine(u.message);
        return 2;
    }
    return -1;
}

int SettleOptions(Options* options, bool haveDisplay) {
    eng::AppConfig& app = options->app;
    // Comes first, since the check for a run without an end and the default clock step below both
    // need the final headless value.
    if (!haveDisplay) app.headless = true;
    // The bot, a frame count, the monkey and a replay each end the run by themselves.
    app.unattended = options->autoplayLevels > 0 || app.frames >= 0 || options->monkeyInputs > 0 ||
                     !options->replayFile.empty();
    if (app.headless && !app.unattended) {
        std::fprintf(stderr,
                     "showroom-rush: %s, and nothing would end the run; try 'showroom-rush --autoplay 3' (the bot "
                     "plays 3 levels) or 'showroom-rush --headless --frames 600'\n",
                     haveDisplay ? "--headless shows nothing" : "no display to open a window on");
        return 2;
    }
    // Zero or less means that no step was chosen; one from --fixed-dt or from a recording is kept.
    if (app.headless && app.fixedDt <= 0) app.fixedDt = 1.0f / 60.0f;
    if (options->autoplayLevels > 0 && app.dataDir.empty())
        app.dataDir = (std::filesystem::path(eng::DefaultDataDir()) / "autoplay").string();
    return -1;
}
