// Exact replays: a recorded run played back into a fresh data folder gives
// the same event log byte for byte and the same saved state, and a replay
// refuses what it cannot reproduce.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/build_info.h"
#include "platform/replay.h"
#include "reliability/run_binary.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder of its own and removes it afterwards, whether the test passed
// or not. The game runs write their output, data folders and recordings below it.
class Replay : public ::testing::Test {
protected:
    Replay() {
        // The name joins the test's name and the process id, so tests running at the same time in
        // several processes do not share a folder. A folder left by an earlier process with the
        // same id is cleared first, because a leftover save would make a replay refuse to start.
        dir = fs::temp_directory_path() /
              ("sr_replay_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Replay() override { fs::remove_all(dir); }
    // Quotes a path for the shell command RunGame builds, so that spaces survive. The path itself
    // must not contain a single quote.
    std::string Q(const fs::path& p) const { return "'" + p.string() + "'"; }
    fs::path dir;
};

TEST_F(Replay, RecordedRunReplaysToTheSameEventLogAndStore) {
    // A save from an earlier session, so the recording has to carry the
    // store as it was; a configuration that makes ads last and fail some
    // videos, so the recording has to carry that too.
    const fs::path played = dir / "played", replayed = dir / "replayed", rec = dir / "run.rec";
    ASSERT_EQ(test::RunGame("--headless --autoplay 1 --data-dir " + Q(played), dir).exitCode, 0);
    const fs::path sdk = dir / "sdk.json";
    std::ofstream(sdk) << R"({"channel": {"ads": {"show_frames": 20, "results": {"rotary_mfzs": "failed"}}}})";

    // Plays on in the same data folder as the run above, so the recording starts from a store that
    // already has rows in it.
    auto recorded = test::RunGame("--headless --seed 11 --monkey 500 --sdk-config " + Q(sdk) + " --data-dir " +
                                      Q(played) + " --record " + Q(rec) + " --events " + Q(dir / "played.jsonl"),
                                  dir);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    fs::remove(sdk);  // the replay must not need the file
    // The seed, the monkey and the ad configuration are left out of these arguments: the replay
    // has to take them from the recording.
    auto replay = test::RunGame("--replay " + Q(rec) + " --data-dir " + Q(replayed) + " --events " +
                                    Q(dir / "replayed.jsonl"),
                                dir);
    ASSERT_EQ(replay.exitCode, 0) << replay.output;

    const std::string log = test::ReadFileText(dir / "played.jsonl");
    // Two empty logs would also compare equal, so the log must first prove that something
    // happened.
    EXPECT_GT(std::count(log.begin(), log.end(), '\n'), 20);
    EXPECT_TRUE(log == test::ReadFileText(dir / "replayed.jsonl")) << "the event logs differ";
    const std::string store = test::DumpStore(played);
    EXPECT_NE(store.find("GlobalMoney"), std::string::npos);
    // A pause wrote the date; the replay's clock starts where the recording's did.
    EXPECT_NE(store.find("DateTimeValue"), std::string::npos);
    // The replay began in a folder that did not exist, so equal dumps mean that the starting store
    // came out of the recording and that the run then changed it in the same way.
    EXPECT_EQ(store, test::DumpStore(replayed));
}

TEST_F(Replay, RefusesWhatItCannotReproduce) {
    const fs::path rec = dir / "run.rec";
    ASSERT_EQ(test::RunGame("--headless --frames 30 --data-dir " + Q(dir / "a") + " --record " + Q(rec), dir).exitCode, 0);
    const std::string text = test::ReadFileText(rec);
    // Swaps the build line and leaves the rest of the recording valid, so the refusal can come
    // from nothing but the build.
    std::ofstream(dir / "other_build.rec")
        << std::regex_replace(text, std::regex("\nbuild [^\n]*\n"), "\nbuild 0000older0000\n");
    std::ofstream(dir / "garbage.rec") << "hello\n";
    fs::create_directories(dir / "saved");
    // Three frames are enough to leave a save in the folder, which the third case below needs.
    ASSERT_EQ(test::RunGame("--headless --frames 3 --data-dir " + Q(dir / "saved"), dir).exitCode, 0);

    struct Case {
        std::string args, message;
    } cases[] = {
        {"--replay " + Q(dir / "other_build.rec") + " --data-dir " + Q(dir / "b"), "recorded by build 0000older0000"},
        {"--replay " + Q(dir / "garbage.rec") + " --data-dir " + Q(dir / "c"), "not a showroom-rush recording"},
        {"--replay " + Q(rec) + " --data-dir " + Q(dir / "saved"), "already holds a save"},
        {"--replay " + Q(rec) + " --autoplay 1", "excludes"},
    };
    // The message is checked as well as the exit code, because a run that failed for another
    // reason would also end with a code other than 0.
    for (const Case& c : cases) {
        auto run = test::RunGame(c.args, dir);
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(dir / "b")) << "a refused replay wrote a data folder";
}

TEST(RecordingFile, EveryEventKindReadsBackAsWritten) {
    // The values are picked to break a careless writer or reader. The seed is 2^64 - 1, which
    // neither a signed 64-bit number nor a double can hold; 1/30 has no exact short decimal; the
    // store has a zero byte in the middle and 255 at its end.
    eng::Recording r;
    r.build = "abc";
    r.seeded = true;
    r.seed = 18446744073709551615ull;
    r.fixedDt = 1.0f / 30;
    r.screen = {720, 1280, 213.5f};
    r.clockStart = 1766736000.123456;
    r.sdkConfig = "{\"channel\": {}}";
    r.store = {1, 2, 3, 0, 255};
    using K = eng::InputEventKind;
    const eng::InputEvent kinds[] = {
        {K::Down, 3, {0.1f, 1919.75f}}, {K::Move, 3, {-1e-7f, 3.4e38f}}, {K::Up, 3},
        {.kind = K::Cancel},           {.kind = K::Key, .key = eng::Key::F12},
        {.kind = K::Focus, .on = true}, {.kind = K::Minimise, .on = false}, {.kind = K::CloseAd},
    };
    std::string text = r.HeaderText();
    // Events take the frames 1 to 8, since a frame of 0 is refused. The closing line then names
    // frame 9, one past the last event, and lastFrame must report that 9 and not the 8.
    for (size_t i = 0; i < std::size(kinds); ++i) text += eng::Recording::EventLine({i + 1, kinds[i]}) + "\n";
    text += "end 9\n";

    std::string error;
    auto back = eng::Recording::Parse(text, "t", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->HeaderText(), r.HeaderText());
    ASSERT_EQ(back->events.size(), std::size(kinds));
    // Compares the written lines, so a field that EventLine writes must survive the round trip
    // exactly, down to the last digit of a float such as -1e-7.
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(eng::Recording::EventLine(back->events[i]), eng::Recording::EventLine({i + 1, kinds[i]}));
    EXPECT_EQ(back->lastFrame(), 9u);
}

TEST(RecordingFile, MalformedFilesAreRefusedNamingTheLine) {
    eng::Recording r;
    r.build = "abc";
    const std::string head = r.HeaderText();
    struct Case {
        std::string text, message;
    } cases[] = {
        {"", ":0: not a showroom-rush recording"},
        {"showroom-rush recording 2\n", "another format"},
        {head.substr(0, head.find("fixed-dt")), "ends before its \"fixed-dt\""},
        {std::regex_replace(head, std::regex("fixed-dt [^\n]*"), "fixed-dt nan"), ":4: a bad \"fixed-dt\""},
        {std::regex_replace(head, std::regex("store -"), "store ###"), "a bad \"store\""},
        {head + "5 down 0 1\n", ":12: a bad event"},
        {std::regex_replace(head, std::regex("clock [^\n]*"), "clock -5"), "a bad \"clock\""},
        {head + "5 key 99\n", "a bad event"},
        {head + "5 down 99999 1 1\n", "a bad event"},
        {head + "5 up 0\n4 up 0\n", "out of frame order"},
        {head + "0 up 0\n", "must start with its frame"},
        {head + "end 3\n5 up 0\n", "nothing may follow"},
        {head + "9 up 0\nend 3\n", "ends before its last event"},
    };
    // Parse gets the name "t", which stands before the line number in its messages; the cases
    // therefore look for a part of the message and not the whole.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(eng::Recording::Parse(c.text, "t", &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
