// The sounds the desktop backend makes from clip names.
#ifdef SR_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/desktop/audio_output.h"
#include "platform/desktop/sound_synth.h"

namespace {

using eng::desktop::SoundKind;

TEST(DesktopSound, ClipNamesPickTheirKindOfSound) {
    const struct {
        const char* name;
        SoundKind kind;
    } cases[] = {
        {"coin_collect", SoundKind::Coin},   {"CoinPickup", SoundKind::Coin},     {"gate_pass", SoundKind::Gate},
        {"sfx_crash", SoundKind::Crash},     {"ObstacleHit", SoundKind::Crash},   {"whoosh", SoundKind::Whoosh},
        {"ui_click", SoundKind::Click},      {"car_engine_loop", SoundKind::Engine}, {"bg_music", SoundKind::Music},
        {"MainTheme", SoundKind::Music},     {"level_complete", SoundKind::Success}, {"wind", SoundKind::Whoosh},
        {"white_noise", SoundKind::Blip},    {"", SoundKind::Blip},
    };
    // Matching works on the words of a name, in snake or camel case alike. Names with no known
    // word, such as "white_noise" and the empty one, must fall back to Blip, so that each clip
    // still makes a sound.
    for (const auto& c : cases) EXPECT_EQ(eng::desktop::SoundKindFor(c.name), c.kind) << c.name;
}

TEST(DesktopSound, EveryKindIsAudibleAndNeverClips) {
    for (const char* name : {"coin", "gate", "crash", "whoosh", "click", "engine", "music", "success", "beep"}) {
        // A length of 0 asks for the kind's own length.
        const auto s = eng::desktop::SynthesiseClip(name, 0);
        ASSERT_FALSE(s.samples.empty()) << name;
        float peak = 0, energy = 0;
        for (float v : s.samples) {
            // This must come before the peak: std::max(peak, NaN) keeps peak, so a NaN sample
            // would slip past the clipping check.
            ASSERT_TRUE(std::isfinite(v)) << name;
            peak = std::max(peak, std::fabs(v));
            energy += v * v;
        }
        EXPECT_LE(peak, 1.0f) << name;
        // The root mean square measures loudness over the whole clip; the peak alone would let a
        // single loud sample pass for sound.
        EXPECT_GT(std::sqrt(energy / static_cast<float>(s.samples.size())), 0.02f) << name << " is nearly silent";
        EXPECT_EQ(s.loops, eng::desktop::SoundKindLoops(eng::desktop::SoundKindFor(name))) << name;
    }
}

// A one-shot must not start or stop on a click; a loop must run on from
// its end into its start without a jump.
TEST(DesktopSound, OneShotsFadeAndLoopsJoinSmoothly) {
    for (const char* name : {"coin", "crash", "click", "level_complete"}) {
        const auto s = eng::desktop::SynthesiseClip(name, 0);
        EXPECT_LT(std::fabs(s.samples.front()), 1e-3f) << name;
        EXPECT_LT(std::fabs(s.samples.back()), 1e-3f) << name;
    }
    for (const char* name : {"engine", "bg_music"}) {
        const auto s = eng::desktop::SynthesiseClip(name, 0);
        // The jump from the last sample back to the first is judged against the largest step
        // between neighbours inside the clip. A loop that moves fast anyway may move as fast at
        // the join, but no faster.
        float largestStep = 0;
        for (size_t i = 1; i < s.samples.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s.samples[i] - s.samples[i - 1]));
        EXPECT_LE(std::fabs(s.samples.front() - s.samples.back()), largestStep + 1e-4f) << name;
    }
}

TEST(DesktopSound, LengthFollowsTheClipTableAndBadLengthsFallBack) {
    const int rate = 22050;
    EXPECT_EQ(eng::desktop::SynthesiseClip("coin", 2.0f, rate).samples.size(), static_cast<size_t>(2 * rate));
    // The cast drops the fraction of a sample, so the expected count is a whole number, rounded
    // down.
    const size_t own = static_cast<size_t>(eng::desktop::SoundKindLength(SoundKind::Coin) * rate);
    // NaN needs its own case because it compares false with everything, so a plain test for length
    // <= 0 would not catch it.
    for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(eng::desktop::SynthesiseClip("coin", bad, rate).samples.size(), own) << bad;
    // Lengths are capped at 120 seconds, here 120 * 22050 = 2646000 samples; uncapped, a million
    // seconds would ask for about 22 billion.
    EXPECT_EQ(eng::desktop::SynthesiseClip("coin", 1e6f, rate).samples.size(), static_cast<size_t>(120 * rate));
}

TEST(DesktopSound, ClipNamesAreFoundInTheAssetFiles) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("sr-clips-" + std::to_string(getpid()));
    fs::create_directories(root / "scenes");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the folder is scanned.
    std::ofstream(root / "scenes" / "a.json") << R"({ "components": [ { "type": "AudioSource", "clip": "bg_music" },
        { "type": "SoundManager", "coinSound": "coin_1", "clips": ["gate_pass", "crash"], "name": "not_a_clip" } ] })";
    std::ofstream(root / "notes.txt") << R"("clip": "ignored_outside_json")";
    const auto names = eng::desktop::ClipNamesInAssets(root.string());
    // The result is sorted, not in file order: "crash" comes before "gate_pass". The scan enters
    // subfolders, takes single values and arrays, and leaves out the "name" value and files other
    // than JSON.
    EXPECT_EQ(names, (std::vector<std::string>{"bg_music", "coin_1", "crash", "gate_pass"}));
    // A missing folder gives an empty list instead of an exception.
    EXPECT_TRUE(eng::desktop::ClipNamesInAssets((root / "missing").string()).empty());
    fs::remove_all(root);
}

}  // namespace
#endif
