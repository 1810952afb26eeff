/*
 * Keeps one local start time, datetimeStart, and gets settled readings by adding the engine's real
 * time since start to it. Awake stores a provisional device reading and loads the settings;
 * GetDateTimeFromNet then starts a loop that calls Request for the configured addresses until an
 * answer or the attempt limit settles the start. IsGetInitDateTime guards that value: once it is
 * true, late answers are dropped and the Try readers return true.
 */
#include "channel/net_time.h"

#include <ctime>
#include <sstream>

#include <date/date.h>
#include <nlohmann/json.hpp>

#include "platform/wall_clock.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene_loader.h"
#include "platform/web.h"
#include "platform/world.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

LocalDateTime FromMs(int64_t ms) { return LocalDateTime(milliseconds(ms)); }

}  // namespace

const std::array<std::string, NetTime::kEndpointCount>& NetTime::DefaultUrls() {
    static const std::array<std::string, kEndpointCount> urls{
        "https://time-east.channel-sdk.example/getTime",
        "https://time-south.channel-sdk.example/getTime",
        "https://www.baidu.com/",
    };
    return urls;
}

NetTime* NetTime::Instance() {
    if (NetTime* t = instance_.get()) return t;
    if (eng::World* w = eng::World::current()) instance_ = w->FindObjectOfType<NetTime>(true);
    return instance_.get();
}

// Takes the instance slot only when it is empty, so a second component does not replace the first.
// The device reading stored here is not reduced by the elapsed time; GetDateTimeFromNet does that
// when the fetch begins.
void NetTime::Awake() {
    if (!instance_.get()) instance_ = this;
    datetimeStart = DeviceNow();
    if (settingsText) {
        LoadSettings(*settingsText);
        return;
    }
    std::string text, error;
    if (!eng::SceneLoader::ReadAssetText(kSettingsAsset, &text, &error)) {
        eng::log::Error(std::string("NetTime: cannot read ") + kSettingsAsset + "; the built-in endpoints are used");
        return;
    }
    LoadSettings(text);
}

void NetTime::Start() {
    if (autoStart) GetDateTimeFromNet();
}

void NetTime::LoadSettings(std::string_view text) {
    // The last two arguments turn exceptions off and let the file contain comments. Malformed text
    // gives a discarded value, which the is_object test rejects.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
    if (!doc.is_object()) {
        eng::log::Error(std::string("NetTime: ") + kSettingsAsset + " is not a JSON object; the built-in endpoints are used");
        return;
    }
    if (auto it = doc.find("serveTimeOut"); it != doc.end()) {
        if (it->is_number_integer() && it->get<int>() > 0) ServeTimeOut = it->get<int>();
        else eng::log::Error("NetTime: \"serveTimeOut\" must be a whole number of seconds above 0; it stays " +
                             std::to_string(ServeTimeOut));
    }
    if (auto it = doc.find("dateUrls"); it != doc.end()) {
        // The list is taken whole or not at all: one empty or non-text entry, or a wrong count,
        // leaves all three addresses as they were. A time-out read above is kept even then.
        const bool fits = it->is_array() && it->size() == kEndpointCount &&
                          std::all_of(it->begin(), it->end(), [](const nlohmann::json& u) {
                              return u.is_string() && !u.get<std::string>().empty();
                          });
        if (!fits) {
            eng::log::Error("NetTime: \"dateUrls\" must list three addresses; the built-in endpoints are used");
            return;
        }
        for (int i = 0; i < kEndpointCount; ++i) dateUrls[static_cast<size_t>(i)] = (*it)[static_cast<size_t>(i)];
    }
}

// ---- the fetch ---------------------------------------------------------------------------------------------

void NetTime::GetDateTimeFromNet() {
    if (started_) return;
    // Never cleared, so a component fetches at most once. The object is kept across scene loads
    // because the loop can run for 24 s (4 attempts of 6 s) and its callbacks write to this
    // component.
    started_ = true;
    world().DontDestroyOnLoad(gameObject());
    // Elapsed time is taken off so that adding it back gives the present: at 10:00:20 with 20 s
    // elapsed the start is 10:00:00, and a reading at 50 s gives 10:00:50.
    datetimeStart = DeviceNow() - milliseconds(static_cast<int64_t>(Elapsed() * 1000));
    StartCoroutine(AttemptLoop());
}

eng::Routine NetTime::AttemptLoop() {
    while (!IsGetInitDateTime) {
        ++n;
        for (const std::string& url : dateUrls) Request(url);
        // One second longer than the request time-out, so an attempt's requests have run out
        // before the next are sent. With the default 5 s, attempts start at 0, 6, 12 and 18 s and
        // the loop gives up at 24 s. An answer during the wait settles the time at once; the loop
        // itself notices only when the wait ends.
        co_await eng::WaitForSecondsRealtime{static_cast<float>(ServeTimeOut + 1)};
        if (n >= kMaxAttempts) {
            if (!IsGetInitDateTime)
                eng::log::Info("NetTime: no endpoint answered; the device's clock at start-up is kept");
            // Set even without an answer, which ends the loop and makes Request's callback ignore
            // anything that arrives later.
            IsGetInitDateTime = true;
        }
    }
}

void NetTime::Request(const std::string& url) {
    if (IsGetInitDateTime) return;
    eng::WebRequest::Get(url, ServeTimeOut, [this, url](const eng::WebResponse& r) {
        if (!r.ok()) return;
        system_clock::time_point at;
        if (!ParseHttpDate(r.GetHeader("Date"), at)) {
            eng::log::Info("NetTime: " + url + " sent no usable Date header");
            return;
        }
        // Tested again because the requests of one attempt overlap. Without it a slower answer
        // would overwrite the start and make readings jump.
        if (IsGetInitDateTime) return;  // another endpoint was first
        // The header carries whole seconds and the elapsed time is taken when the callback runs,
        // so the start can be off by the fraction of a second and the answer's travel time.
        datetimeStart = ToLocal(at) - milliseconds(static_cast<int64_t>(Elapsed() * 1000));
        IsGetInitDateTime = true;
    }, this);
}

double NetTime::Elapsed() const { return world().time().realtimeSinceStartup; }

// ---- readers ----------------------------------------------------------------------------------------------

bool NetTime::TryGetTimeNow(LocalDateTime& out) const {
    if (!IsGetInitDateTime) {
        // The output is written even on failure, with the unadvanced start value; GetTimeNow
        // discards it and reads the device clock instead.
        out = datetimeStart;
        return false;
    }
    out = datetimeStart + milliseconds(static_cast<int64_t>(Elapsed() * 1000));
    return true;
}

LocalDateTime NetTime::GetTimeNow() const {
    LocalDateTime t;
    return TryGetTimeNow(t) ? t : DeviceNow();
}

bool NetTime::TryGetTimeToday(LocalDateTime& out) const {
    // On failure the output holds the start value with its time of day, not a midnight.
    if (!TryGetTimeNow(out)) return false;
    out = Midnight(out);
    return true;
}

LocalDateTime NetTime::GetTimeToday() const { return Midnight(GetTimeNow()); }

// ---- helpers ----------------------------------------------------------------------------------------------

// The engine's wall clock, so that a replayed run sees the dates its recording saw.
LocalDateTime NetTime::DeviceNow() {
    if (deviceClock) return ToLocal(deviceClock());
    const std::chrono::duration<double> since1970(eng::WallClock::NowUnixSeconds());
    return ToLocal(system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(since1970)));
}

LocalDateTime NetTime::ToLocal(system_clock::time_point t) {
    const auto ms = std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
    // Rounds down to whole seconds before 1970 too, where plain division would round towards zero:
    // -1500 ms gives -2, not -1.
    std::time_t secs = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm local{};
    long offset = 0;
    if (localtime_r(&secs, &local)) offset = local.tm_gmtoff;
    // Adds the offset in force at that instant, so summer time is included; at UTC+8 it is 28,800
    // s. If localtime_r fails the offset stays 0 and the result is in UTC.
    return FromMs(ms + static_cast<int64_t>(offset) * 1000);
}

LocalDateTime NetTime::Midnight(LocalDateTime t) {
    // The time already counts local milliseconds, so cutting to whole days gives local midnight:
    // 104,400,000 ms (2 January 1970, 05:00) becomes 86,400,000.
    const auto days = date::floor<date::days>(t.time_since_epoch());
    return LocalDateTime(std::chrono::duration_cast<milliseconds>(days));
}

// GCC 12 reports a value inside the date library's parser as maybe used
// uninitialised; the parser sets it before use.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
bool NetTime::ParseHttpDate(std::string_view text, system_clock::time_point& out) {
    // The current form first, then the two that older servers still send.
    static const char* const kForms[] = {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT",
                                         "%a %b %e %H:%M:%S %Y"};
    const std::string s(text);
    for (const char* form : kForms) {
        // A new stream for each form, since a failed parse leaves the old one with its error flag
        // set and part of the text consumed.
        std::istringstream in(s);
        date::sys_seconds t{};
        in >> date::parse(form, t);
        if (in.fail()) continue;
        in >> std::ws;
        // Reading the white space above also makes the stream look past the last character, which
        // sets the end flag; a form ending in "GMT" would not set it by itself.
        if (!in.eof()) continue;  // something after the date
        // The system clock counts nanoseconds from 1970 and ends in 2262; a
        // server's date before 1970 or past 2200 is garbage, not a time to convert.
        if (t.time_since_epoch() < std::chrono::seconds(0) || t.time_since_epoch() > std::chrono::seconds(7'258'118'400))
            return false;
        out = system_clock::time_point(t.time_since_epoch());
        return true;
    }
    return false;
}
#pragma GCC diagnostic pop

void NetTime::VisitFields(eng::FieldVisitor& v) { eng::Field(v, "ServeTimeOut", ServeTimeOut); }

void NetTime::Declare(eng::ComponentType<NetTime>& t) { t.Op("GetDateTimeFromNet", &NetTime::GetDateTimeFromNet); }
