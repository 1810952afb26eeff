#include "platform/web.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <httplib.h>

#include "platform/log.h"
#include "platform/scene_loader.h"

namespace eng {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---- responses ------------------------------------------------------------------

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string WebResponse::GetHeader(std::string_view name) const {
    for (auto& [k, v] : headers)
        if (EqualsNoCase(k, name)) return v;
    return {};
}

bool WebResponse::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(), [&](auto& h) { return EqualsNoCase(h.first, name); });
}

// ---- the work done on a worker thread -------------------------------------------------

namespace {

// What the worker and the game thread share about one request.
struct Shared {
    std::mutex mutex;
    httplib::Client* client = nullptr;  // while the request is on the wire
    std::atomic<bool> cancelled{false};
    std::atomic<bool> timedOut{false};  // cancelled because its time ran out
    std::atomic<bool> done{false};
    WebResponse result;  // written by the worker before `done`

    // Cuts the request short from the game thread.
    void Abort(bool becauseOfTimeOut) {
        std::lock_guard<std::mutex> lock(mutex);
        if (becauseOfTimeOut) timedOut = true;
        cancelled = true;
        if (client) client->stop();
    }
};

void Fail(WebResponse& r, std::string why) {
    r.isNetworkError = true;
    r.status = 0;
    r.error = std::move(why);
}

std::string PercentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The file inside the assets folder that a file:// URL names, or empty with
// the reason in `error`.
std::string AssetFileForUrl(std::string_view url, std::string* error) {
    std::string_view rest = url.substr(7);  // after "file://"
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') {
        *error = "a file URL needs an absolute path (file:///...)";
        return {};
    }
    if (auto cut = rest.find_first_of("?#"); cut != std::string_view::npos) rest = rest.substr(0, cut);
    std::error_code ec, ec2;
    const fs::path root = fs::weakly_canonical(SceneLoader::AssetsRoot(), ec);
    const fs::path path = fs::weakly_canonical(fs::path(PercentDecode(rest)), ec2);
    const fs::path rel = path.lexically_relative(root);
    if (ec || ec2 || rel.empty() || *rel.begin() == ".." || rel == ".") {
        *error = "file URLs may only read the packaged assets folder (" + root.string() + ")";
        return {};
    }
    if (!rel.has_extension()) {
        *error = "a file URL must name a file with its extension";
        return {};
    }
    // The loader's own rules: no way out of the folder, symbolic links included.
    return SceneLoader::ResolveAssetPath(rel.generic_string(), error);
}

// Reads a file already checked to lie inside the assets folder.
void ReadFile(Shared& s, const std::string& path) {
    WebResponse& r = s.result;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Fail(r, "file not found: " + path);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!in && !in.eof()) return Fail(r, "cannot read " + path);
    r.text = ss.str();
    r.status = 200;
    r.headers.emplace_back("Content-Length", std::to_string(r.text.size()));
}

std::string Describe(httplib::Error e) {
    switch (e) {
        case httplib::Error::Connection: return "could not connect";
        case httplib::Error::ConnectionTimeout: return "connecting timed out";
        case httplib::Error::Read: return "the answer could not be read";
        case httplib::Error::Write: return "the request could not be sent";
        case httplib::Error::ExceedRedirectCount: return "too many redirects";
        case httplib::Error::Canceled: return "cancelled";
        case httplib::Error::SSLConnection: return "secure connection failed";
        case httplib::Error::SSLLoadingCerts: return "certificates could not be loaded";
        case httplib::Error::SSLServerVerification: return "the server's certificate was refused";
        default: return "request failed (" + httplib::to_string(e) + ")";
    }
}

void ReadHttp(Shared& s, const std::string& url, int timeout, const std::string& caFile) {
    WebResponse& r = s.result;
    // scheme://host[:port] and the rest, which starts at the first "/".
    const size_t hostStart = url.find("://") + 3;
    size_t pathStart = url.find_first_of("/?#", hostStart);
    std::string origin = url.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (auto hash = path.find('#'); hash != std::string::npos) path.erase(hash);
    if (path.empty() || path.front() != '/') path = "/" + path;
    if (origin.size() <= hostStart) return Fail(r, "the URL has no host");

    httplib::Client client(origin);
    if (!client.is_valid()) return Fail(r, "unsupported URL");
    client.set_connection_timeout(timeout, 0);
    client.set_read_timeout(timeout, 0);
    client.set_write_timeout(timeout, 0);
    client.set_follow_location(true);
    client.set_keep_alive(false);
    if (StartsWithNoCase(url, "https://")) {
        // A clock, a configuration or a price taken from an unchecked peer
        // could be forged: the chain and the host name are always checked.
        client.enable_server_certificate_verification(true);
        if (!caFile.empty()) client.set_ca_cert_path(caFile);
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.cancelled) return Fail(r, s.timedOut ? "timed out" : "cancelled");
        s.client = &client;
    }
    const auto start = Clock::now();
    httplib::Headers headers{{"User-Agent", "ShowroomRush"}};
    auto res = client.Get(path, headers, [&s](uint64_t, uint64_t) { return !s.cancelled.load(); });
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.client = nullptr;
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!res) {
        // The library reports a time-out as a failed read or connect.
        if (s.timedOut || (!s.cancelled && elapsed + 0.05 >= timeout))
            return Fail(r, "timed out after " + std::to_string(timeout) + " s");
        return Fail(r, s.cancelled ? "cancelled" : Describe(res.error()));
    }
    r.status = res->status;
    r.text = std::move(res->body);
    for (auto& [k, v] : res->headers) r.headers.emplace_back(k, v);
    if (r.status >= 400) {
        r.isHttpError = true;
        r.error = "HTTP " + std::to_string(r.status);
    }
}

// `file` is the checked path of a file URL, or empty for http(s).
void Run(const std::shared_ptr<Shared>& s, const std::string& url, const std::string& file, int timeout,
         const std::string& caFile) {
    s->result.url = url;
    if (!file.empty()) ReadFile(*s, file);
    else ReadHttp(*s, url, timeout, caFile);
    s->done.store(true, std::memory_order_release);
}

}  // namespace

// ---- the service ---------------------------------------------------------------

struct WebService::Job {
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::thread worker;
    WebCallback callback;
    RefBase owner;
    bool hasOwner = false;
    bool isFile = false;
    uint64_t issuedFrame = 0;
    Clock::time_point deadline;

    ~Job() {
        if (worker.joinable()) worker.join();
    }
    // Gone, or going at the end of this frame: nothing would use the answer.
    bool ownerGone() const {
        if (!hasOwner) return false;
        Object* o = owner.GetObject();
        if (!o) return true;
        if (auto* g = dynamic_cast<GameObject*>(o)) return g->destroyPending();
        if (auto* c = dynamic_cast<Component*>(o)) return c->destroyPending();
        return false;
    }
};

WebService::WebService(World& world) : world_(world) {
#ifdef SIGPIPE
    // A peer that hangs up while we write must end that request with an
    // error, not the process with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

WebService::~WebService() {
    // A request caught while connecting has no socket to cut yet: keep
    // cutting until its worker notices (at worst its own time-out).
    AbortAll();
    for (auto& j : jobs_)
        while (!j->shared->done.load(std::memory_order_acquire)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            j->shared->Abort(false);
        }
    jobs_.clear();  // joins every worker
}

void WebService::AbortAll() {
    for (auto& j : jobs_) j->shared->Abort(false);
}

void WebService::Get(std::string url, int timeoutSeconds, WebCallback callback, const Object* owner) {
    const int timeout = timeoutSeconds > 0 ? timeoutSeconds : WebRequest::kDefaultTimeoutSeconds;
    auto job = std::make_shared<Job>();
    job->callback = std::move(callback);
    job->owner = RefBase(owner);
    job->hasOwner = owner != nullptr;
    job->isFile = StartsWithNoCase(url, "file://");
    job->issuedFrame = world_.time().frameCount;
    job->deadline = Clock::now() + std::chrono::seconds(timeout);
    // What can be refused at once is answered on the next frame like any
    // other failure. File URLs are checked here, on the game thread, against
    // the assets folder as it is now.
    std::string why, file;
    if (job->isFile) file = AssetFileForUrl(url, &why);
    else if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://"))
        why = "unsupported URL \"" + url + "\" (http, https or file)";
    if (!why.empty()) {
        job->shared->result.url = url;
        Fail(job->shared->result, why);
        job->shared->done = true;
    } else {
        job->worker = std::thread([s = job->shared, url = std::move(url), file = std::move(file), timeout,
                                   ca = caFile_] { Run(s, url, file, timeout, ca); });
    }
    jobs_.push_back(std::move(job));
}

void WebService::OnInput() {
    const auto now = Clock::now();
    const uint64_t frame = world_.time().frameCount;
    for (auto& j : jobs_) {
        if (j->shared->done.load(std::memory_order_acquire)) continue;
        // Nobody is waiting for it any more, or its time is up.
        if (j->ownerGone()) j->shared->Abort(false);
        else if (now > j->deadline + std::chrono::milliseconds(250)) j->shared->Abort(true);
    }
    if (world_.paused()) return;

    std::vector<std::shared_ptr<Job>> ready;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        Job& j = **it;
        if (j.issuedFrame >= frame) {
            ++it;
            continue;
        }
        // A file read is short: wait for it, so that it is answered on exactly
        // the next frame.
        if (j.isFile && j.worker.joinable()) j.worker.join();
        if (!j.shared->done.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        if (j.worker.joinable()) j.worker.join();
        ready.push_back(std::move(*it));
        it = jobs_.erase(it);
    }
    // Callbacks may start new requests: they join jobs_, not this list.
    for (auto& j : ready) {
        if (j->ownerGone() || !j->callback) continue;
        j->callback(j->shared->result);
    }
}

void InstallWeb(World& world) {
    if (!world.GetService<WebService>()) world.AddService<WebService>(world);
}

// ---- the facade -----------------------------------------------------------------

void WebRequest::Get(std::string url, int timeoutSeconds, WebCallback callback, const Object* owner) {
    World* world = World::current();
    if (!world) {
        log::Error("WebRequest.Get(" + url + "): no world");
        return;
    }
    if (auto* service = world->GetService<WebService>()) {
        service->Get(std::move(url), timeoutSeconds, std::move(callback), owner);
        return;
    }
    log::Error("WebRequest.Get(" + url + "): web requests are not installed in this world");
    world->scheduler().NextFrame(owner, [url = std::move(url), cb = std::move(callback)] {
        WebResponse r;
        r.url = url;
        Fail(r, "web requests are not installed");
        if (cb) cb(r);
    });
}

void WebRequest::SetTrustedCertificates(std::string pemFile) {
    if (World* world = World::current())
        if (auto* service = world->GetService<WebService>()) service->SetTrustedCertificates(std::move(pemFile));
}

std::string WebRequest::AssetUrl(std::string_view assetName) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(SceneLoader::AssetsRoot(), ec);
    if (ec) root = fs::absolute(SceneLoader::AssetsRoot(), ec);
    return "file://" + (root / fs::path(assetName)).lexically_normal().generic_string();
}

}  // namespace eng
