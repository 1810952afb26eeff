// The showroom-rush binary as a user runs it: every usage error exits 2
// with one line, runs that could never end are refused, a stop signal saves
// and says so, and the saved progress survives damage, a second copy of the
// game, a read-only file and a quit in the middle of a decision.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;  // exit code; -1 when killed by the time-out
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t Lines(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

class Cli : public ::testing::Test {
protected:
    Cli() {
        std::string tmpl = (fs::temp_directory_path() / "cli_test_XXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    ~Cli() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    struct Launch {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;  // set in the child; DISPLAY is always removed
        bool asNobody = false;                   // drop root's right to write anything
        // Called with the child's pid while it runs; it may signal it.
        std::function<void(pid_t, const fs::path& out)> whileRunning;
        int timeoutSeconds = 60;
    };

    Outcome Start(const Launch& l) {
        static int n = 0;
        const fs::path out = dir / ("out" + std::to_string(++n)), err = dir / ("err" + std::to_string(n));
        const pid_t pid = fork();
        if (pid == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
            for (const auto& [k, v] : l.env) setenv(k.c_str(), v.c_str(), 1);
            if (l.asNobody && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(120);
            if (chdir(dir.c_str()) != 0) _exit(121);
            std::vector<std::string> copy = l.args;
            std::string exe = SR_BINARY;
            std::vector<char*> argv{exe.data()};
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        if (l.whileRunning) l.whileRunning(pid, out);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(l.timeoutSeconds);
        int status = 0;
        Outcome r;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                r.out = Slurp(out);
                r.err = Slurp(err) + "(timed out)";
                return r;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }
    Outcome Start(std::vector<std::string> args) { return Start(Launch{.args = std::move(args)}); }

    // Waits until the running game has printed `lines` level lines.
    static bool WaitForLines(const fs::path& out, size_t lines, int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Lines(Slurp(out)) >= lines) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    fs::path dir;
};

// Every bad value is a usage error: exit 2, one line naming the option and
// what is wrong, at once (nothing runs, nothing hangs).
TEST_F(Cli, EveryUsageErrorExitsTwoWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--fixed-dt", "nan", "--frames", "5"}, "--fixed-dt: nan is outside 0.001 .. 0.1 seconds"},
        {{"--fixed-dt", "1e38", "--frames", "5"}, "outside 0.001 .. 0.1"},
        {{"--fixed-dt", "1e-9", "--frames", "5"}, "outside 0.001 .. 0.1"},
        {{"--fixed-dt", "1e9", "--frames", "5"}, "outside 0.001 .. 0.1"},
        {{"--fixed-dt", "1e999", "--frames", "5"}, "outside 0.001 .. 0.1"},
        {{"--fixed-dt", "0", "--frames", "5"}, "outside"},
        {{"--fixed-dt", "-0.016", "--frames", "5"}, "outside"},
        {{"--fixed-dt", "inf", "--frames", "5"}, "outside"},
        {{"--fixed-dt", "fast", "--frames", "5"}, "--fixed-dt: 'fast' is not a number"},
        {{"--autoplay", "abc"}, "--autoplay: 'abc' is not a whole number"},
        {{"--autoplay", "1.5"}, "not a whole number"},
        {{"--autoplay", "0"}, "--autoplay: 0 is outside 1 .. 100000"},
        {{"--autoplay", "-3"}, "outside"},
        {{"--autoplay", "99999999999999999999"}, "outside"},
        {{"--frames", "-1"}, "--frames: -1 is outside"},
        {{"--frames", "ten"}, "not a whole number"},
        {{"--seed", "x", "--frames", "5"}, "--seed: 'x' is not a whole number"},
        {{"--data-dir", "", "--frames", "5"}, "--data-dir: needs a non-empty value"},
        {{"--events", "", "--frames", "5"}, "--events: needs a non-empty value"},
        {{"--screenshot", "shot.png"}, "--screenshot: needs --frames N"},
        {{"--no-such-option"}, "--no-such-option"},
        {{"--autoplay"}, "--autoplay"},
        // Runs that nothing would ever end.
        {{}, "no display"},
        {{"--headless"}, "nothing would end the run"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        const Outcome r = Start(Launch{.args = c.args, .timeoutSeconds = 10});
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_LT(r.err.size(), 260u) << "a line a person reads: " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        if (c.args.empty()) {
            EXPECT_NE(r.err.find("--autoplay 3"), std::string::npos) << "names a command that works";
            EXPECT_NE(r.err.find("--headless --frames"), std::string::npos) << "and the other";
        }
    }
}

// The ends of the accepted ranges play, and a missing configuration file is
// reported but never stops the game.
TEST_F(Cli, AcceptedValuesAndAMissingConfigurationPlayOn) {
    struct Case {
        std::vector<std::string> args;
        const char* err;  // in stderr, or null for nothing said
    };
    const Case cases[] = {
        {{"--headless", "--frames", "3", "--fixed-dt", "0.1", "--data-dir", "a"}, nullptr},
        {{"--headless", "--frames", "3", "--fixed-dt", "0.001", "--data-dir", "a"}, nullptr},
        {{"--headless", "--frames", "3", "--sdk-config", "missing.json", "--data-dir", "a"}, "missing.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[3] + " " + c.args[4]);
        const Outcome r = Start(Launch{.args = c.args, .timeoutSeconds = 30});
        EXPECT_EQ(r.code, 0) << r.err;
        if (c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("default"), std::string::npos) << r.err;
        }
    }
}

// Within the accepted range the frame time changes how often the game is
// looked at, not what happens: the same seed plays the same levels.
TEST_F(Cli, TheSameSeedPlaysTheSameAtEveryAcceptedFrameTime) {
    std::string reference;
    for (const char* dt : {"0.0166667", "0.1", "0.05", "0.005"}) {
        SCOPED_TRACE(dt);
        const Outcome r = Start({"--autoplay", "3", "--seed", "1", "--fixed-dt", dt, "--data-dir", dt});
        ASSERT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(Lines(r.out), 3u) << r.out;
        if (reference.empty()) reference = r.out;
        EXPECT_EQ(r.out, reference);
    }
}

// SIGTERM in the middle of a run: the frame finishes, the store is saved,
// the run says it was stopped and exits 143.
TEST_F(Cli, SigtermSavesSaysSoAndExits143) {
    const Outcome r = Start(Launch{.args = {"--autoplay", "3", "--seed", "1", "--data-dir", "d"},
                               .whileRunning =
                                   [](pid_t pid, const fs::path& out) {
                                       WaitForLines(out, 1);
                                       kill(pid, SIGTERM);
                                   }});
    EXPECT_EQ(r.code, 143) << r.err;
    EXPECT_NE(r.err.find("stopped by SIGTERM"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("saved"), std::string::npos) << r.err;
    const size_t played = Lines(r.out);
    EXPECT_GE(played, 1u);
    EXPECT_LT(played, 3u) << "it did not play on to the end";
    // The next run starts where this one stopped.
    const Outcome next = Start({"--autoplay", "1", "--seed", "1", "--data-dir", "d"});
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.out.rfind("level " + std::to_string(played + 1) + ":", 0), 0u) << next.out;
}

// Two copies of the game on one folder: the second refuses with one line
// and exit 1, and the first plays on; a killed game leaves no stale lock.
TEST_F(Cli, ASecondCopyOnTheSameFolderRefusesAndAKilledOneLeavesNoLock) {
    std::optional<Outcome> second;
    const Outcome first = Start(Launch{.args = {"--autoplay", "3", "--seed", "1", "--data-dir", "d"},
                                   .whileRunning =
                                       [&](pid_t, const fs::path& out) {
                                           WaitForLines(out, 1);
                                           second = Start({"--autoplay", "3", "--seed", "1", "--data-dir", "d"});
                                       }});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(Lines(first.out), 3u);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code, 1) << second->err;
    EXPECT_EQ(second->out, "");
    EXPECT_NE(second->err.find("another copy of the game"), std::string::npos) << second->err;

    const Outcome killed = Start(Launch{.args = {"--autoplay", "3", "--seed", "1", "--data-dir", "k"},
                                    .whileRunning = [](pid_t pid, const fs::path& out) {
                                        WaitForLines(out, 1);
                                        kill(pid, SIGKILL);
                                    }});
    EXPECT_EQ(killed.code, -1);
    const Outcome after = Start({"--autoplay", "1", "--seed", "1", "--data-dir", "k"});
    EXPECT_EQ(after.code, 0) << after.err;
}

// A store the player's user cannot write: said in one line before anything
// is played, exit 1, and the file is left as it was.
TEST_F(Cli, AReadOnlyStoreStopsAHeadlessRunBeforePlaying) {
    ASSERT_EQ(Start({"--autoplay", "1", "--seed", "1", "--data-dir", "d"}).code, 0);
    const fs::path db = dir / "d" / "player.db";
    const std::string before = Slurp(db);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(dir / "d", fs::perms::all);
    fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Outcome r = Start(Launch{.args = {"--autoplay", "1", "--seed", "1", "--data-dir", "d"}, .asNobody = true});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.out, "") << "nothing was played";
    EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(db), before);
}

// Two levels played, then the store is cut short: the next start says so,
// keeps the damaged file, and plays on from the last good copy, or as a new
// player once that copy is gone too.
TEST_F(Cli, ACutStoreIsReportedAndPlayOnResumesFromTheLastGoodCopy) {
    for (bool copyKept : {true, false}) {
        SCOPED_TRACE(copyKept ? "copy kept" : "no copy");
        const std::string data = copyKept ? "kept" : "lost";
        ASSERT_EQ(Start({"--autoplay", "2", "--seed", "1", "--data-dir", data}).code, 0);
        ASSERT_GT(fs::file_size(dir / data / "player.db"), 5000u);
        fs::resize_file(dir / data / "player.db", 5000);
        if (!copyKept) fs::remove(dir / data / "player.db.backup");
        const Outcome r = Start({"--autoplay", "1", "--seed", "1", "--data-dir", data});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("is damaged; it was moved to"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.rfind(copyKept ? "level 3:" : "level 1:", 0), 0u) << r.out;
        bool aside = false;
        for (const auto& e : fs::directory_iterator(dir / data))
            aside = aside || (e.path().filename().string().rfind("player.db.damaged-", 0) == 0 &&
                              fs::file_size(e.path()) == 5000);
        EXPECT_TRUE(aside);
    }
}

// A clean quit 67 frames after keep is pressed: the next run finds the kept
// car and its worth together, never the worth alone.
TEST_F(Cli, AQuitRightAfterAKeepKeepsTheCarAndItsWorthTogether) {
    ASSERT_EQ(Start({"--autoplay", "1", "--seed", "1", "--frames", "1400", "--data-dir", "r"}).code, 0);
    const Outcome r = Start({"--autoplay", "1", "--seed", "1", "--data-dir", "r"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The car is owned now: the replayed level sells it, and the net worth
    // is the one kept car's.
    EXPECT_NE(r.out.find("sold"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("net worth 6.8K"), std::string::npos) << r.out;
}

// Without --data-dir the bot never touches the player's save.
TEST_F(Cli, TheBotPlaysOnAFolderOfItsOwn) {
    const Outcome r = Start({"--autoplay", "1", "--seed", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "xdg" / "showroom-rush" / "autoplay" / "player.db"));
    EXPECT_FALSE(fs::exists(dir / "xdg" / "showroom-rush" / "player.db"));
}

}  // namespace
