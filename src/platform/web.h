#pragma once
// Web requests: asynchronous GET with a time-out, on a worker thread.
//
//   eng::WebRequest::Get("https://example.com/getTime", 5, [this](const eng::WebResponse& r) {
//       if (r.ok()) Use(r.GetHeader("Date"));
//   }, this);
//
// The callback runs on the game thread, at the start of the first frame
// after the request has finished (never inside the call that asked). It is
// dropped when its owner (a game object or component) is gone by then, or
// is being destroyed in that frame. A slow server never holds up a frame; a
// paused game gets its answers when it resumes.
//
// The time-out covers the whole request: connecting, sending and receiving.
// A time-out of 0 or less means the engine's default of 30 s. Redirects are
// followed. (A host name that does not resolve may take as long as the
// system's resolver takes: that part cannot be interrupted.)
//
// file:// URLs read the packaged assets folder, the same way and still
// answered on a later frame: "file://" + an absolute path inside
// SceneLoader::AssetsRoot() (AssetUrl builds one). The path must name a file
// with its extension; a path outside the assets folder (through "..", or a
// symbolic link that leads out) is refused as a network error, as is a file
// that does not exist. File answers arrive on exactly the next frame, so
// headless runs that read them stay reproducible.
//
// When the world goes away (or quits) every request in flight is aborted and
// its worker joined; none outlives the world by more than its time-out.
//
// https:// URLs always check the server's certificate chain and host name:
// against the system's certificate authorities, or against the PEM file set
// with SetTrustedCertificates (a test's own authority). A server that cannot
// prove who it is answers as a network error.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/handle.h"
#include "platform/world.h"

namespace eng {

struct WebResponse {
    std::string url;
    int status = 0;               // the HTTP status; 200 for a file read; 0 when nothing answered
    bool isNetworkError = false;  // no answer: refused, timed out, bad URL, file missing or refused
    bool isHttpError = false;     // an answer with status 400 or above
    std::string error;            // what went wrong, empty when nothing did
    std::string text;             // the body
    std::vector<std::pair<std::string, std::string>> headers;

    bool ok() const { return !isNetworkError && !isHttpError; }
    // The first header of that name, compared without regard to case; empty
    // when there is none.
    std::string GetHeader(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

using WebCallback = std::function<void(const WebResponse&)>;

class WebRequest {
public:
    static constexpr int kDefaultTimeoutSeconds = 30;

    // Starts a GET on the current world's web service. Without a world the
    // request is dropped with an error; without a service the callback gets a
    // network error on the next frame.
    static void Get(std::string url, int timeoutSeconds, WebCallback callback, const Object* owner = nullptr);
    // The URL of a file in the packaged assets folder, e.g.
    // AssetUrl("gameconfig.json").
    static std::string AssetUrl(std::string_view assetName);
    // The certificate authorities (a PEM file) that https:// requests of the
    // current world trust from now on, in place of the system's; an empty
    // path goes back to the system's.
    static void SetTrustedCertificates(std::string pemFile);
};

class WebService final : public Service {
public:
    explicit WebService(World& world);
    ~WebService() override;  // aborts what is in flight and joins the workers

    void Get(std::string url, int timeoutSeconds, WebCallback callback, const Object* owner);
    // Requests started and not yet answered (or dropped).
    size_t inFlight() const { return jobs_.size(); }
    void SetTrustedCertificates(std::string pemFile) { caFile_ = std::move(pemFile); }
    const std::string& trustedCertificates() const { return caFile_; }

    void OnInput() override;
    void OnQuit() override { AbortAll(); }

    struct Job;

private:
    void AbortAll();

    World& world_;
    std::vector<std::shared_ptr<Job>> jobs_;
    std::string caFile_;  // empty: the system's authorities
};

// Adds the web service to a world (once; later calls do nothing).
void InstallWeb(World& world);

}  // namespace eng
