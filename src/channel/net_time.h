#pragma once
// A wall clock the player cannot move by changing the device's clock. At
// start-up three endpoints are asked at once for their HTTP "Date" header;
// the first usable answer fixes the wall-clock time at which the app
// started, and from then on readings are that start plus the engine's real
// time since start. Until an answer arrives (or when the fetch never
// started) readers get the device's local time.
//
// Four attempts are sent, ServeTimeOut + 1 = 6 s of real time apart; after
// the fourth attempt's wait the time settles either way, on the device's
// idea of when the app started if nobody answered, so later changes of the
// device clock no longer move readings during the run.
//
// The endpoints come from the shipped settings file "net_time.json" (every
// one over https, its certificate checked: a clock taken from an unchecked
// peer could be forged), with compiled defaults for anything it lacks.
// Requests run on the engine's web workers and never hold up a frame.
//
// Times are local date-times: milliseconds since 1970-01-01 00:00 on the
// device's local calendar.
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace eng {
template <class T>
class ComponentType;
}

// The tag of local date-times (a calendar reading, not an instant).
struct LocalClockTag {};
using LocalDateTime = std::chrono::time_point<LocalClockTag, std::chrono::milliseconds>;

class NetTime : public eng::Component {
public:
    static constexpr int kEndpointCount = 3;
    static constexpr int kMaxAttempts = 4;
    static constexpr const char* kSettingsAsset = "net_time.json";

    // The compiled defaults: the channel vendor's two regional time endpoints
    // and a large public web site, read for its "Date" header only.
    static const std::array<std::string, kEndpointCount>& DefaultUrls();

    // Whether the fetch starts by itself when the start-up object starts.
    // Off unless main() turns it on for a run that may use the network, so
    // tests and headless runs never reach an outside host.
    static inline bool autoStart = false;
    // Settings text read in place of the shipped file when set (tests).
    static inline std::optional<std::string> settingsText;
    // The device's clock (UTC); tests replace it.
    static inline std::function<std::chrono::system_clock::time_point()> deviceClock;

    // The scene's NetTime, looked up once and cached; null when there is none.
    static NetTime* Instance();

    int ServeTimeOut = 5;  // seconds, each request
    static inline std::array<std::string, kEndpointCount> dateUrls = DefaultUrls();
    LocalDateTime datetimeStart{};  // wall-clock time at which the app started
    bool IsGetInitDateTime = false;  // datetimeStart is settled
    int n = 0;                       // attempts started

    void Awake() override;
    void Start() override;

    // Starts the fetch (once; later calls do nothing).
    void GetDateTimeFromNet();
    // The settled time now (true), or the start value (false).
    bool TryGetTimeNow(LocalDateTime& out) const;
    // The settled time now, else the device's local time now.
    LocalDateTime GetTimeNow() const;
    // Midnight of the settled day (true); false and the start value otherwise.
    bool TryGetTimeToday(LocalDateTime& out) const;
    // Midnight of the settled time now, else of the device's local date.
    LocalDateTime GetTimeToday() const;

    // Reads the settings file: the time-out and the endpoints. A missing or
    // malformed file, or a member of the wrong kind, keeps the defaults and
    // logs why.
    void LoadSettings(std::string_view text);

    // ---- helpers (also used by the collector panel and tests) ----
    // The device's local time now.
    static LocalDateTime DeviceNow();
    // An instant on the device's local calendar.
    static LocalDateTime ToLocal(std::chrono::system_clock::time_point t);
    // An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT", or the two older forms)
    // as an instant; false when it does not parse.
    static bool ParseHttpDate(std::string_view text, std::chrono::system_clock::time_point& out);
    static LocalDateTime Midnight(LocalDateTime t);

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<NetTime>& t);

private:
    eng::Routine AttemptLoop();
    void Request(const std::string& url);
    double Elapsed() const;  // real seconds since start
    bool started_ = false;
    static inline eng::Ref<NetTime> instance_;
};
