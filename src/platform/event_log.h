#pragma once
// The event log: every analytics, design, level and channel event and every
// ad request the game makes, in the order it made them.
//
// Events are kept in memory (tests assert on them) and, once a file is
// opened (the --events FILE option), appended to it as one JSON object per
// line, flushed after each line so that a crash loses nothing already sent:
//
//   {"sink":"analytics","name":"KeepButtonClicked:level_3:2","value":1200.0,"frame":812,"t":13.53}
//   {"sink":"analytics","name":"level_started","level":"level_3","frame":400,"t":6.66}
//   {"sink":"channel","name":"self_ingame","attrs":{"level":"3","type":"2"},"frame":815,"t":13.58}
//   {"sink":"ad","name":"open_ad","position":"rotary_mfzs","result":"success","frame":900,"t":15.0}
//
// Fields: "sink" ("analytics", "channel" or "ad"), "name", then when they
// apply "value" (a number), "level" (a level id), "label" (a channel event's
// label), "attrs" (a channel event's attributes), "position" and "result"
// (an ad request), and always "frame" (the frame count) and "t" (the game
// clock's unscaled time since start in seconds: the sum of the frame times,
// so real time in a window and the stepped clock under --fixed-dt, which a
// headless run always has; a seeded headless run logs the same times every
// time) of the moment it was recorded.
//
// Names of the analytics events that are not design events are fixed:
// "gameplay_started", "level_started", "level_completed", "main_menu_loaded",
// "suggested_rewarded_ad" (its placement in "position"). Every other
// analytics name is a design event. Ad request names: "open_ad", "close_ad",
// "open_native" (channel SDK); "load_banner", "show_banner", "hide_banner",
// "interstitial", "rewarded_video" (mediation SDK).
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class EventSink { Analytics, Channel, Ad };
std::string_view EventSinkName(EventSink sink);

using EventAttrs = std::map<std::string, std::string, std::less<>>;

struct LoggedEvent {
    EventSink sink = EventSink::Analytics;
    std::string name;
    std::optional<double> value;
    std::string level;     // level events; empty: none
    std::string label;     // channel events with a label; empty: none
    EventAttrs attrs;      // channel events with attributes
    std::string position;  // ad requests (and the suggested rewarded ad)
    std::string result;    // ad requests
    uint64_t frame = 0;
    double t = 0;
};

class EventLog {
public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Appends to `path` from now on (the file and its folders are created
    // when missing). False with `*error` set when it cannot be opened; the
    // log then keeps events in memory only.
    bool Open(const std::string& path, std::string* error);
    void Close();
    bool isOpen() const { return file_ != nullptr; }

    // Stamps the event with the current world's frame count and real time,
    // keeps it, and writes its line when a file is open.
    void Record(LoggedEvent event);

    // Shorthands for the senders.
    void Analytics(std::string_view name, std::optional<double> value = std::nullopt,
                   std::string_view level = {});
    void Channel(std::string_view name, const EventAttrs& attrs = {}, std::string_view label = {});
    void Ad(std::string_view name, std::string_view position, std::string_view result);

    // Events in the order they were recorded. The oldest half is dropped
    // when more than `memoryLimit` are held (the file keeps them all).
    const std::vector<LoggedEvent>& events() const { return events_; }
    size_t Count(EventSink sink, std::string_view name) const;
    // The last event of that sink and name, or null.
    const LoggedEvent* Last(EventSink sink, std::string_view name) const;
    void Clear() { events_.clear(); }
    void SetMemoryLimit(size_t limit) { memoryLimit_ = limit < 2 ? 2 : limit; }

    // The JSON line of one event, without the newline.
    static std::string ToJsonLine(const LoggedEvent& event);

private:
    std::vector<LoggedEvent> events_;
    size_t memoryLimit_ = 100000;
    std::FILE* file_ = nullptr;
    std::string path_;
    bool writeFailed_ = false;
};

}  // namespace eng
