// Web requests against a loopback server started by the test: answers on a
// later frame, status, headers, time-outs that cover the whole request, slow
// servers that never hold up a frame, asset files, and requests abandoned by
// their owner or their world. These tests really wait, for bounded times.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

// The library is built with TLS support, and some of its types depend on it.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include "platform/scene_loader.h"
#include "platform/web.h"
#include "support/world_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits until `done` or the time is up, without a world.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of zero. Between tests the thread sleeps, so the wait can overrun the limit slightly.
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Runs an HTTP server on its own thread for the life of the object. Handlers run on the server's
// threads, so what they share with the test is atomic.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            // Read back in other letter cases to check that header lookup ignores case.
            res.set_header("X-Answer", "42");
            res.set_content("hi", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Long enough to cover many frames, yet well inside the 5 s time-out of the request
            // that uses it.
            Sleep(1200ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Outlasts the 1 s time-out it is tested with, but ends early when the server is being
            // destroyed.
            Sleep(5s);
            res.set_content("never", "text/plain");
        });
        // One byte every 100 ms for 5 s: each read waits little, the whole
        // request takes long.
        server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
            const auto start = Clock::now();
            dripStarted = true;
            // The library calls this provider again and again after the handler has returned, so
            // start is captured by value.
            res.set_chunked_content_provider("text/plain", [this, start](size_t, httplib::DataSink& sink) {
                // Returning false ends the response, which lets the server shut down in the middle
                // of a drip.
                if (stopping_) return false;
                std::this_thread::sleep_for(100ms);
                // A failed write is how the server learns that the client has gone, so it can
                // notice that only at its next byte, about 100 ms later.
                if (!sink.write("x", 1)) {
                    dripAbandoned = true;  // the client hung up
                    return false;
                }
                if (Clock::now() - start > 5s) sink.done();
                return true;
            });
        });
        // Binding happens before the thread starts, so the port is known and Url works as soon as
        // the constructor returns. The system picks a free port, so parallel runs do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Set first so that sleeping and dripping handlers end soon. Then stop makes the listening
        // call return, and join can finish without waiting out their 5 s.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Reset both before a request to /drip.
    void ResetDrip() { dripStarted = dripAbandoned = false; }
    std::atomic<bool> dripStarted{false};
    std::atomic<bool> dripAbandoned{false};

private:
    // Sleeps in short pieces so that the destructor can cut it short. Whether it ran to the end
    // makes no difference to the handlers.
    void Sleep(std::chrono::milliseconds total) {
        WaitFor([this] { return stopping_.load(); }, total);
    }
    httplib::Server server_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class WebTest : public test::WorldTest {
protected:
    WebTest() { eng::InstallWeb(world); }
    // Relies on the service installed by the constructor, since the pointer is used unchecked.
    eng::WebService& web() { return *world.GetService<eng::WebService>(); }

    // Steps frames, each taking a little real time as frames do, until `done`
    // or the time is up; returns the frames run.
    int StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 8s) {
        // Answers are delivered while the world steps, so a test waiting for a callback uses this
        // and not WaitFor. The result does not say whether the condition was met, so callers check
        // it themselves.
        const auto end = Clock::now() + limit;
        int frames = 0;
        while (!done() && Clock::now() < end) {
            Step();
            ++frames;
            std::this_thread::sleep_for(5ms);
        }
        return frames;
    }

    LoopbackServer server;
};

// Both requests are in flight together. An HTTP error is still an answer, with its status and
// body, and is told apart from a network error.
TEST_F(WebTest, AnswersCarryStatusHeadersAndBodyOnALaterFrame) {
    std::vector<eng::WebResponse> got;
    auto keep = [&](const eng::WebResponse& r) { got.push_back(r); };
    eng::WebRequest::Get(server.Url("/hello"), 5, keep);
    eng::WebRequest::Get(server.Url("/missing?x=1"), 5, keep);
    EXPECT_TRUE(got.empty());  // never inside the call that asked
    StepUntil([&] { return got.size() == 2; });
    ASSERT_EQ(got.size(), 2u);
    // The two answers may arrive in either order, so they are sorted by URL before being checked.
    if (got[0].url != server.Url("/hello")) std::swap(got[0], got[1]);

    const eng::WebResponse& hello = got[0];
    EXPECT_TRUE(hello.ok()) << hello.error;
    EXPECT_EQ(hello.status, 200);
    EXPECT_EQ(hello.text, "hi");
    EXPECT_EQ(hello.GetHeader("x-answer"), "42");
    EXPECT_EQ(hello.GetHeader("X-ANSWER"), "42");
    EXPECT_FALSE(hello.HasHeader("X-Question"));
    // An absent header reads as an empty string, so HasHeader is what tells absent from empty.
    EXPECT_EQ(hello.GetHeader("X-Question"), "");

    const eng::WebResponse& missing = got[1];
    EXPECT_TRUE(missing.isHttpError);
    EXPECT_FALSE(missing.isNetworkError);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.text, "nope");
    EXPECT_EQ(web().inFlight(), 0u);
}

// The first path sends nothing, and the second sends a byte every 100 ms. A limit on each single
// read would never trip on the second, so it passes only if the 1 s covers the request as a whole.
TEST_F(WebTest, TimeOutCoversTheWholeRequest) {
    for (const char* path : {"/hang", "/drip"}) {
        SCOPED_TRACE(path);
        server.ResetDrip();
        std::optional<eng::WebResponse> got;
        eng::WebRequest::Get(server.Url(path), 1, [&](const eng::WebResponse& r) { got = r; });
        // The limit of 4 s is shorter than the 5 s either handler runs, so an answer within it
        // cannot come from the server finishing.
        StepUntil([&] { return got.has_value(); }, 4s);
        ASSERT_TRUE(got.has_value()) << "no answer long after the 1 s time-out";
        EXPECT_TRUE(got->isNetworkError);
        // No complete answer arrived, so there is no HTTP status to report.
        EXPECT_EQ(got->status, 0);
        EXPECT_NE(got->error.find("timed out"), std::string::npos) << got->error;
    }
    EXPECT_TRUE(WaitFor([&] { return server.dripAbandoned.load(); }, 2s));  // the dripping request was cut
}

TEST_F(WebTest, SlowServerDoesNotHoldUpFrames) {
    std::optional<eng::WebResponse> got;
    eng::WebRequest::Get(server.Url("/slow"), 5, [&](const eng::WebResponse& r) { got = r; });
    const int frames = StepUntil([&] { return got.has_value(); });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->text, "late");
    // The server took over a second; frames went on meanwhile (a blocking
    // request would have let through one or two).
    EXPECT_GT(frames, 20);
}

TEST_F(WebTest, UnreachableAndMalformedUrlsAreNetworkErrors) {
    // A port nobody listens on.
    int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to choose a free one.
    // getsockname then reads which it was, and the socket is closed without ever listening, so a
    // connection there is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), len), 0);
    ASSERT_EQ(::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(sock);
    const std::string closed = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

    struct Case {
        std::string url;
        const char* error;
    } cases[] = {{closed, "could not connect"}, {"ftp://example.com/file", "unsupported URL"}, {"http:///path", "no host"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<eng::WebResponse> got;
        // A malformed URL is reported through the callback like any other failure, so all the
        // cases are checked the same way.
        eng::WebRequest::Get(c.url, 2, [&](const eng::WebResponse& r) { got = r; });
        StepUntil([&] { return got.has_value(); }, 4s);
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(got->isNetworkError);
        EXPECT_NE(got->error.find(c.error), std::string::npos) << got->error;
    }
}

// A scratch assets folder with a file beside it and a link that leads out.
class AssetFolder {
public:
    // The process id in the folder name keeps test processes that run at the same time apart.
    AssetFolder() : base_(std::filesystem::temp_directory_path() / ("sr-web-test-" + std::to_string(::getpid()))) {
        namespace fs = std::filesystem;
        // Clears what an earlier run with the same process id may have left, since creating the
        // link fails if it already exists.
        fs::remove_all(base_);
        fs::create_directories(base_ / "assets" / "sub");
        std::ofstream(base_ / "assets" / "gameconfig.json") << R"({"configs": []})";
        std::ofstream(base_ / "outside.json") << "secret";
        fs::create_symlink(base_ / "outside.json", base_ / "assets" / "link.json");
        // The assets root is global to the process, so the old one is kept and put back by the
        // destructor.
        previous_ = eng::SceneLoader::AssetsRoot();
        eng::SceneLoader::SetAssetsRoot((base_ / "assets").string());
    }
    ~AssetFolder() {
        eng::SceneLoader::SetAssetsRoot(previous_);
        std::filesystem::remove_all(base_);
    }
    // Resolves links in the temporary folder's own path, so URLs built from it match the real
    // location of the assets.
    std::string root() const { return std::filesystem::weakly_canonical(base_ / "assets").string(); }

private:
    std::filesystem::path base_;
    std::string previous_;
};

TEST_F(WebTest, AssetFilesAreReadOnTheNextFrameAndNothingOutsideThem) {
    AssetFolder assets;
    std::optional<eng::WebResponse> got;
    auto keep = [&](const eng::WebResponse& r) { got = r; };
    eng::WebRequest::Get(eng::WebRequest::AssetUrl("gameconfig.json"), 5, keep);
    EXPECT_FALSE(got.has_value());
    Step();  // exactly the next frame
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->ok()) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->text, R"({"configs": []})");

    // The "/../" URL begins with the assets root as text, and the link lies inside it by name, but
    // both lead to the file outside. Comparing the text of the path would let them through, so the
    // resolved path has to be judged. With two slashes and no root, the last URL has no absolute
    // path.
    struct Case {
        std::string url;
        const char* error;
    } refused[] = {
        {"file:///etc/hostname", "may only read the packaged assets folder"},
        {"file://" + assets.root() + "/../outside.json", "may only read the packaged assets folder"},
        {"file://" + assets.root() + "/link.json", "may only read the packaged assets folder"},
        {"file://" + assets.root() + "/absent.json", "file not found"},
        {"file://" + assets.root() + "/sub", "with its extension"},
        {"file://gameconfig.json", "absolute path"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.url);
        // Emptied so that the answer of the case before cannot pass for this one.
        got.reset();
        eng::WebRequest::Get(c.url, 5, keep);
        Step();
        ASSERT_TRUE(got.has_value());
        EXPECT_TRUE(got->isNetworkError);
        // A refusal must not carry any content of the file along.
        EXPECT_TRUE(got->text.empty());
        EXPECT_NE(got->error.find(c.error), std::string::npos) << got->error;
    }
}

TEST_F(WebTest, CallbackIsDroppedWhenItsOwnerIsGone) {
    AssetFolder assets;
    auto* leaving = world.CreateObject("Leaving");
    auto* staying = world.CreateObject("Staying");
    int dropped = 0, delivered = 0;
    const std::string url = eng::WebRequest::AssetUrl("gameconfig.json");
    // The last argument ties the callback to an object. Both requests read the same file, so the
    // owner is the one thing that differs.
    eng::WebRequest::Get(url, 5, [&](const eng::WebResponse&) { ++dropped; }, leaving);
    eng::WebRequest::Get(url, 5, [&](const eng::WebResponse&) { ++delivered; }, staying);
    // Destroyed before any frame has run, and so before the answer could be delivered.
    world.Destroy(leaving);
    Step(3);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(web().inFlight(), 0u);

    // A request whose owner goes away is cut, not left running to its end.
    server.ResetDrip();
    auto* owner = world.CreateObject("Owner");
    // The 30 s time-out is far longer than the waits below, so if the request ends in time it was
    // the owner's going that ended it.
    eng::WebRequest::Get(server.Url("/drip"), 30, [&](const eng::WebResponse&) { ++dropped; }, owner);
    // Waits until the server is really sending, so that a request in progress is cut and not one
    // still waiting to start.
    StepUntil([&] { return server.dripStarted.load(); }, 3s);
    ASSERT_TRUE(server.dripStarted);
    world.Destroy(owner);
    StepUntil([&] { return web().inFlight() == 0; }, 3s);
    EXPECT_EQ(web().inFlight(), 0u);
    EXPECT_TRUE(WaitFor([&] { return server.dripAbandoned.load(); }, 2s));
    EXPECT_EQ(dropped, 0);
}

// Uses a second world, whose destruction inside the test can be followed by checks on the server
// and the counter.
TEST_F(WebTest, WorldTeardownCutsRequestsInFlight) {
    server.ResetDrip();
    int calls = 0;
    {
        eng::World other;
        eng::InstallWeb(other);
        eng::WebRequest::Get(server.Url("/drip"), 30, [&](const eng::WebResponse&) { ++calls; });
        other.Step(1.0f / 60);
        // Waits without stepping, since the request makes its way to the server on a worker and
        // not in the frames.
        ASSERT_TRUE(WaitFor([&] { return server.dripStarted.load(); }, 3s));
    }  // aborts and joins the worker
    // Web requests name no world in the call, so the fixture's world is made current again now
    // that the other is gone.
    eng::World::SetCurrent(&world);
    EXPECT_EQ(calls, 0);
    // The server is the witness that the connection was really closed and not just forgotten.
    EXPECT_TRUE(WaitFor([&] { return server.dripAbandoned.load(); }, 2s));
}

}  // namespace
