// The network clock against HTTPS servers on 127.0.0.1 that the test starts
// with its own certificates: the first answer wins, bad answers and
// untrusted servers are ignored, four silent attempts settle on the device's
// start, and readings advance with the engine's real-time clock. Tests that
// talk to servers really wait, for bounded times; the retry schedule runs on
// the injected clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "channel/loopback_tls.h"
#include "channel/net_time.h"
#include "platform/web.h"
#include "support/game_fixture.h"
#include "support/world_fixture.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

// A failed parse is reported with its text but does not stop the test, so the caller still gets a
// time point back.
system_clock::time_point At(const char* httpDate) {
    system_clock::time_point t;
    EXPECT_TRUE(NetTime::ParseHttpDate(httpDate, t)) << httpDate;
    return t;
}

class NetTimeTest : public test::WorldTest {
protected:
    NetTimeTest() {
        // The process id and the test's name keep the certificates of test processes running side
        // by side in separate directories.
        dir = std::filesystem::temp_directory_path() /
              ("sr_net_time_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        eng::InstallWeb(world);
        // The hook is static while the lambda holds this fixture's address, so the destructor has
        // to take it out again. It reads `device` at the time of the call, which lets a test move
        // the device's clock by changing the member.
        NetTime::deviceClock = [this] { return device; };
        NetTime::dateUrls = NetTime::DefaultUrls();
    }
    ~NetTimeTest() override {
        NetTime::deviceClock = nullptr;
        NetTime::dateUrls = NetTime::DefaultUrls();
        // With an error code, a failed removal is dropped instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The component makes no attempt by itself here, so a test can still set `dateUrls` before it
    // calls GetDateTimeFromNet.
    NetTime& Make() {
        eng::GameObject* obj = world.CreateObject("NetTime");
        return *obj->AddComponent<NetTime>();
    }
    // Steps 20 ms frames while really waiting as long, until `done` or the
    // real time is up.
    template <class Pred>
    bool StepRealUntil(Pred done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // The condition is checked before the deadline, so one that came true during the last
        // frame still counts as success.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // The servers answer in real time while the game's clock moves only by steps. Sleeping
            // 20 ms for a 0.02 s frame keeps the two roughly together.
            std::this_thread::sleep_for(20ms);
            Step(1, 0.02f);
        }
        return true;
    }

    std::filesystem::path dir;
    system_clock::time_point device = At("Fri, 25 Dec 2026 10:00:00 GMT");
};

TEST_F(NetTimeTest, ReadsDeviceTimeUntilTheFetchStarts) {
    NetTime& t = Make();
    // Three seconds of frames pass without a fetch, which `n` at 0 confirms below. The Try forms
    // refuse in this state, while the plain getters fall back on the device's clock.
    Step(30, 0.1f);
    LocalDateTime out;
    EXPECT_FALSE(t.TryGetTimeNow(out));
    EXPECT_FALSE(t.TryGetTimeToday(out));
    device += 1h;  // the device clock is followed while unsettled
    EXPECT_EQ(t.GetTimeNow(), NetTime::ToLocal(device));
    EXPECT_EQ(t.GetTimeToday(), NetTime::Midnight(NetTime::ToLocal(device)));
    EXPECT_EQ(t.n, 0);
}

TEST_F(NetTimeTest, FirstAnswerWinsAndALaterOneChangesNothing) {
    auto id = test::TlsIdentity::Make(dir, "trusted");
    // The two dates lie more than 24 hours apart, so a reading within 50 ms of one cannot have
    // come from the other.
    test::TimeServer fast(id, "Tue, 15 Nov 2022 08:12:31 GMT", 1000ms);
    test::TimeServer slow(id, "Wed, 16 Nov 2022 09:00:00 GMT", 2000ms);
    eng::WebRequest::SetTrustedCertificates(id.certFile);
    NetTime& t = Make();
    NetTime::dateUrls = {fast.Url(), slow.Url(), "https://127.0.0.1:1/"};
    Step();
    t.GetDateTimeFromNet();

    ASSERT_TRUE(StepRealUntil([&] { return t.IsGetInitDateTime; }, 4000ms));
    // Taken in the frame that saw the clock settle, as the base for the advance measured at the
    // end. The 50 ms tolerance covers about two frames of 20 ms.
    const double settledAt = world.time().realtimeSinceStartup;
    LocalDateTime now;
    ASSERT_TRUE(t.TryGetTimeNow(now));
    const auto fromFast = NetTime::ToLocal(At("Tue, 15 Nov 2022 08:12:31 GMT"));
    EXPECT_LE(std::chrono::abs(now - fromFast), 50ms);
    const LocalDateTime start = t.datetimeStart;

    // Its answer reaches the game (the unreachable one failed long ago).
    ASSERT_TRUE(StepRealUntil([&] { return world.GetService<eng::WebService>()->inFlight() == 0; }, 4000ms));
    // This proves that the late answer was really served, so the unchanged start below means it
    // was ignored and not merely absent.
    EXPECT_EQ(slow.answered, 1);
    EXPECT_EQ(t.datetimeStart, start);
    EXPECT_EQ(t.n, 1);
    // Readings advance with the real-time clock, not the device's.
    device += 10h;
    Step(50, 0.02f);
    ASSERT_TRUE(t.TryGetTimeNow(now));
    // Counted from `settledAt`, so it holds the wait for the slow server as well as the last 50
    // frames of 0.02 s. A reading tied to the device's clock would be off by the 10 hours just
    // added.
    const auto advanced = std::chrono::milliseconds(
        static_cast<int64_t>((world.time().realtimeSinceStartup - settledAt) * 1000));
    EXPECT_LE(std::chrono::abs(now - (fromFast + advanced)), 50ms);
}

TEST_F(NetTimeTest, BadAnswersAndUntrustedServersAreIgnored) {
    auto trusted = test::TlsIdentity::Make(dir, "trusted");
    auto stranger = test::TlsIdentity::Make(dir, "stranger");
    // Each server has one flaw: a date that does not parse, a good date under status 500, and a
    // good date behind a certificate outside the trusted file.
    test::TimeServer garbage(trusted, "yesterday at noon", 0ms);
    test::TimeServer failing(trusted, "Tue, 15 Nov 2022 08:12:31 GMT", 0ms, 500);
    test::TimeServer untrusted(stranger, "Tue, 15 Nov 2022 08:12:31 GMT", 0ms);
    eng::WebRequest::SetTrustedCertificates(trusted.certFile);
    NetTime& t = Make();
    NetTime::dateUrls = {garbage.Url(), failing.Url(), untrusted.Url()};
    Step();
    t.GetDateTimeFromNet();
    ASSERT_TRUE(StepRealUntil([&] { return world.GetService<eng::WebService>()->inFlight() == 0; }, 4000ms));
    // Both servers were reached, so the clock stays unsettled because their answers were turned
    // down, not because the connection failed.
    EXPECT_EQ(garbage.answered, 1);
    EXPECT_EQ(failing.answered, 1);
    EXPECT_FALSE(t.IsGetInitDateTime);
    EXPECT_EQ(t.GetTimeNow(), NetTime::ToLocal(device));
    EXPECT_EQ(untrusted.answered, 0) << "the handshake must fail before any request is served";
}

TEST_F(NetTimeTest, FourSilentAttemptsSettleOnTheDeviceStart) {
    NetTime& t = Make();
    NetTime::dateUrls = {"https://127.0.0.1:1/getTime", "https://127.0.0.1:1/getTime", "https://127.0.0.1:1/"};
    Step(10, 0.1f);  // one second into the run
    t.GetDateTimeFromNet();
    // The start is the device's time less the second already run: 10:00:00 - 1 s = 09:59:59 GMT.
    // It is set as soon as the fetch begins, while IsGetInitDateTime is still false.
    const LocalDateTime deviceStart = NetTime::ToLocal(device) - 1000ms;
    EXPECT_EQ(t.datetimeStart, deviceStart);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        EXPECT_EQ(t.n, attempt);
        EXPECT_FALSE(t.IsGetInitDateTime);
        // 59 frames of 0.1 s make 5.9 s, just short of the next attempt. The single frame after
        // the check completes the 6 s and starts it, or settles the clock after the fourth.
        Step(59, 0.1f);
        EXPECT_EQ(t.n, attempt) << "attempts are 6 s apart";
        Step(1, 0.1f);
    }
    EXPECT_TRUE(t.IsGetInitDateTime);
    EXPECT_EQ(t.n, 4);
    device += 5h;  // no longer followed
    LocalDateTime now;
    ASSERT_TRUE(t.TryGetTimeNow(now));
    // One second before the fetch and four rounds of 6 s give 25 s, so the clock reads 10:00:24
    // GMT. The 5 ms take up the rounding of 0.1f frames.
    EXPECT_LE(std::chrono::abs(now - (deviceStart + 25000ms)), 5ms);
    // Ten seconds are longer than the 6 s between attempts, so a schedule still running would show
    // up in `n`.
    Step(100, 0.1f);
    EXPECT_EQ(t.n, 4) << "no attempt after the time settled";
}

TEST_F(NetTimeTest, TodayTurnsOverAtMidnightOfTheSettledClock) {
    NetTime& t = Make();
    Step();
    const LocalDateTime day = NetTime::Midnight(NetTime::ToLocal(device));
    // A reading is this start plus the real-time clock, so the time already run is taken off. The
    // clock then stands at 23:59:58.5, and two rounds of 50 frames of 0.02 s put it half a second
    // before and after midnight.
    t.datetimeStart = day + 24h - 1500ms - std::chrono::milliseconds(static_cast<int64_t>(
                                                world.time().realtimeSinceStartup * 1000));
    t.IsGetInitDateTime = true;
    LocalDateTime today;
    Step(50, 0.02f);  // 23:59:59.5
    ASSERT_TRUE(t.TryGetTimeToday(today));
    EXPECT_EQ(today, day);
    Step(50, 0.02f);  // 00:00:00.5
    EXPECT_EQ(t.GetTimeToday(), day + 24h);
}

TEST(NetTimeParsing, HttpDatesInEveryFormAndNothingElse) {
    const auto expected = At("Sun, 06 Nov 1994 08:49:37 GMT");
    struct Case {
        const char* text;
        bool parses;
    } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", true},
        {"Sunday, 06-Nov-94 08:49:37 GMT", true},
        {"Sun Nov  6 08:49:37 1994", true},
        {"", false},
        {"Sun, 06 Nov 1994", false},
        {"Sun, 06 Nov 1994 08:49:37 GMT trailing", false},
        {"1994-11-06T08:49:37Z", false},
        {"Sun, 32 Nov 1994 08:49:37 GMT", false},
        {"Fri, 25 Dec 2426 15:04:05 GMT", false},  // past the clock's end
        {"Fri, 25 Dec 26 15:04:05 GMT", false},    // the year 26, before 1970
    };
    // The three accepted forms must give the same instant, so the two-digit year 94 has to come
    // out as 1994. For refused texts only the return value is checked.
    for (const Case& c : cases) {
        system_clock::time_point t;
        EXPECT_EQ(NetTime::ParseHttpDate(c.text, t), c.parses) << c.text;
        if (c.parses) {
            EXPECT_EQ(t, expected) << c.text;
        }
    }
}

TEST_F(NetTimeTest, SettingsKeepTheDefaultsForWhatTheyGetWrong) {
    NetTime& t = Make();
    t.LoadSettings(R"({"serveTimeOut": 3, "dateUrls": ["https://a/getTime", "https://b/getTime", "https://c/"]})");
    EXPECT_EQ(t.ServeTimeOut, 3);
    EXPECT_EQ(NetTime::dateUrls[2], "https://c/");
    // The good settings above replaced the static list, so it goes back to the defaults that the
    // bad texts are compared with.
    NetTime::dateUrls = NetTime::DefaultUrls();
    errors.clear();
    for (const char* bad : {"not json", R"({"serveTimeOut": "soon"})", R"({"dateUrls": ["https://a/"]})",
                            R"({"dateUrls": [1, 2, 3]})"}) {
        // Set anew in each round, so that a value wrongly taken from one text cannot spoil the
        // check of the next.
        t.ServeTimeOut = 5;
        t.LoadSettings(bad);
        EXPECT_EQ(t.ServeTimeOut, 5) << bad;
        // A list with one address, or with numbers in place of addresses, is refused as a whole
        // and not merged into the defaults.
        EXPECT_EQ(NetTime::dateUrls, NetTime::DefaultUrls()) << bad;
    }
    EXPECT_EQ(errors.size(), 4u);
}

}  // namespace

namespace {

// The fetch in the running game: started by the start-up scene, kept
// across the main scene's load, and settled by the first trusted answer.
class NetTimeInGame : public test::GameTest {
protected:
    NetTimeInGame() {
        dir2 = dir / "tls";
        std::filesystem::create_directories(dir2);
    }
    ~NetTimeInGame() override {
        // These are static and outlive the game. Left set, they would start a fetch with this
        // test's addresses in a later test of the same process.
        NetTime::autoStart = false;
        NetTime::settingsText.reset();
        NetTime::dateUrls = NetTime::DefaultUrls();
    }
    std::filesystem::path dir2;
};

TEST_F(NetTimeInGame, StartsAtStartUpAndTakesTheFirstTrustedAnswer) {
    auto id = test::TlsIdentity::Make(dir2, "game");
    test::TimeServer server(id, "Tue, 15 Nov 2022 08:12:31 GMT", 0ms);
    NetTime::autoStart = true;
    // Both the switch and the settings must be in place before Launch, because the first attempt
    // is made during start-up: `n` is already 1 when it returns.
    NetTime::settingsText = R"({"dateUrls": [")" + server.Url() + R"(", "https://127.0.0.1:1/getTime", "https://127.0.0.1:1/"]})";
    Launch();
    NetTime* clock = NetTime::Instance();
    ASSERT_NE(clock, nullptr) << "kept across the main scene's load";
    EXPECT_EQ(clock->n, 1);
    // The first attempt met a certificate nobody trusts.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(10ms);
        Step(6);
    }
    EXPECT_FALSE(clock->IsGetInitDateTime);
    // The server is running and listed, but the handshake fails, so no request reaches it and the
    // clock waits for its next attempt.
    EXPECT_EQ(server.answered, 0);
    EXPECT_EQ(clock->n, 1);
    // The first attempt has already failed, so the new trust takes effect with the second one,
    // which the next line waits for.
    eng::WebRequest::SetTrustedCertificates(id.certFile);
    ASSERT_TRUE(StepUntil([&] { return clock->n == 2; }, 7));
    // The answer comes over a real connection, so this wait is bounded by real time and sleeps
    // between frames.
    const auto end = std::chrono::steady_clock::now() + 4s;
    while (!clock->IsGetInitDateTime && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(10ms);
        Step();
    }
    ASSERT_TRUE(clock->IsGetInitDateTime);
    LocalDateTime now;
    ASSERT_TRUE(clock->TryGetTimeNow(now));
    EXPECT_LE(std::chrono::abs(now - NetTime::ToLocal(At("Tue, 15 Nov 2022 08:12:31 GMT"))), 1s);
}

}  // namespace
