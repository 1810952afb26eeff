// Network faults: the game's web users (the configuration read and the
// network clock) against loopback servers that are down, slow past the
// time-out, answer garbage, or hang up mid-answer. Each falls back to its
// documented default, and no frame waits for the network.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "channel/game_configs.h"
#include "channel/net_serve.h"
#include "channel/net_time.h"
#include "platform/web.h"
#include "support/game_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

enum class Fault { Down, SlowPastTimeout, Garbage, GarbageBody, ClosedMidAnswer };

// A TCP server on 127.0.0.1 that misbehaves in one way. Its loop polls with
// a short time-out and ends when the server is destroyed.
class FaultyServer {
public:
    explicit FaultyServer(Fault fault) : fault_(fault) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        if (fault == Fault::Down) {
            ::close(listen_);  // nothing listens on the port any more: refused
            listen_ = -1;
            return;
        }
        ::listen(listen_, 8);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FaultyServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int fd : open_) ::close(fd);
        if (listen_ >= 0) ::close(listen_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/gameconfig.json"; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            char request[4096];
            pollfd r{fd, POLLIN, 0};
            if (::poll(&r, 1, 1000) > 0) (void)::recv(fd, request, sizeof request, 0);
            Answer(fd);
        }
    }
    void Send(int fd, const std::string& s) { (void)::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }
    void Answer(int fd) {
        switch (fault_) {
            case Fault::SlowPastTimeout:
                open_.push_back(fd);  // never answered; closed when the server goes
                return;
            case Fault::Garbage: {
                static const char kGarbage[] = "\x16\x03\x01\x00\xff garbage \r\n\r\n\x00\x01";
                Send(fd, std::string(kGarbage, sizeof kGarbage - 1));
                break;
            }
            case Fault::GarbageBody:
                Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 12\r\n\r\n{{{\x01\xff]]]:::");
                break;
            case Fault::ClosedMidAnswer:
                Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n{\"configs\": [{\"channel\": \"def\", \"iap\": fa");
                break;
            case Fault::Down:
                break;
        }
        ::close(fd);
    }

    Fault fault_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> open_;
};

// A game feature that reads the network, and what it falls back to.
struct WebUser {
    const char* name;
    int timeoutSeconds;  // how long it waits before it gives up
    std::function<void(const std::string& url)> start;
    std::function<bool()> settled;
    std::function<void()> expectFallback;
    std::function<void()> cleanUp = [] {};  // puts back what start changed
};

// The network clock's run: the device time it was given and the real
// seconds the run had been going when its fetch started.
struct ClockRun {
    std::chrono::system_clock::time_point device;
    double startedAt = 0;
};
ClockRun clockRun;

// The network clock as the loader scene sets it up (the game tests start
// from the main scene, so it is made here), with the shipped settings.
NetTime& TheClock() {
    if (NetTime* t = NetTime::Instance()) return *t;
    return *eng::World::current()->CreateObject("NetTime")->AddComponent<NetTime>();
}

const std::vector<WebUser>& WebUsers() {
    static const std::vector<WebUser> users = {
        {"configuration read", eng::WebRequest::kDefaultTimeoutSeconds,
         [](const std::string& url) {
             NetServe::gameConfig.reset();
             NetServe::LoadWebText(url, NetServe::onLoadedGameConfig);
         },
         [] { return NetServe::gameConfig.has_value(); },
         [] {
             // An unreadable file is an empty configuration: every channel
             // gets the built-in defaults.
             EXPECT_TRUE(NetServe::gameConfig->configs.empty());
             EXPECT_EQ(GameConfigs::channelConfig().contact_us, GameConfigs::kDefaultChannelConfig.contact_us);
             EXPECT_EQ(GameConfigs::channelConfig().iap, GameConfigs::kDefaultChannelConfig.iap);
         }},
        {"network clock", NetTime::kMaxAttempts * (5 + 1),
         [](const std::string& url) {
             NetTime& t = TheClock();
             ASSERT_EQ(t.ServeTimeOut, 5) << "the shipped time-out";
             clockRun.device = std::chrono::system_clock::now();
             clockRun.startedAt = eng::World::current()->time().realtimeSinceStartup;
             NetTime::deviceClock = [] { return clockRun.device; };
             NetTime::dateUrls = {url, url, url};
             t.GetDateTimeFromNet();
         },
         [] { return TheClock().IsGetInitDateTime; },
         [] {
             // Four attempts, then the device's clock at start-up is kept
             // and read forward with the run's real time.
             NetTime& t = TheClock();
             EXPECT_EQ(t.n, NetTime::kMaxAttempts);
             const auto startedAt = std::chrono::milliseconds(static_cast<int64_t>(clockRun.startedAt * 1000));
             EXPECT_EQ(t.datetimeStart, NetTime::ToLocal(clockRun.device) - startedAt);
             LocalDateTime now;
             EXPECT_TRUE(t.TryGetTimeNow(now));
         },
         [] {
             NetTime::deviceClock = nullptr;
             NetTime::dateUrls = NetTime::DefaultUrls();
         }},
    };
    return users;
}

class NetworkFaults : public test::GameTest, public ::testing::WithParamInterface<std::tuple<Fault, size_t>> {};

TEST_P(NetworkFaults, EachWebUserFallsBackWithoutHoldingUpAFrame) {
    const auto [fault, userIndex] = GetParam();
    const WebUser& user = WebUsers()[userIndex];
    Launch();
    FaultyServer server(fault);
    struct CleanUp {
        const WebUser& user;
        ~CleanUp() { user.cleanUp(); }
    } cleanUp{user};
    user.start(server.Url());
    // Frames with real pauses between them, so that the network runs beside
    // them, until the feature settles; bounded by its time-out and some
    // slack. (The game's clock runs ahead of the real one: the network
    // clock's four attempts take a few real seconds.)
    const auto deadline = Clock::now() + std::chrono::seconds(user.timeoutSeconds + 10);
    double slowest = 0;
    while (!user.settled() && Clock::now() < deadline) {
        const auto before = Clock::now();
        world->Step(kDt);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(user.settled()) << user.name << " never settled";
    user.expectFallback();
    EXPECT_LT(slowest, 50.0) << "a frame took " << slowest << " ms";
    Step(10);  // and the game plays on
}

std::string FaultName(Fault f) {
    switch (f) {
        case Fault::Down: return "Down";
        case Fault::SlowPastTimeout: return "SlowPastTheTimeout";
        case Fault::Garbage: return "Garbage";
        case Fault::GarbageBody: return "GarbageBody";
        case Fault::ClosedMidAnswer: return "ClosedMidAnswer";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Loopback, NetworkFaults,
                         ::testing::Combine(::testing::Values(Fault::Down, Fault::SlowPastTimeout, Fault::Garbage,
                                                              Fault::GarbageBody, Fault::ClosedMidAnswer),
                                            ::testing::Range<size_t>(0, WebUsers().size())),
                         [](const auto& info) {
                             std::string user = WebUsers()[std::get<1>(info.param)].name;
                             std::erase(user, ' ');
                             return FaultName(std::get<0>(info.param)) + "_" + user;
                         });

}  // namespace
