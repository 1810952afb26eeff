/*
 * Keeps a log of events in memory and, while a file is open, appends each one to it as a line of
 * JSON. Analytics, Channel and Ad only fill in the fields of their kind and pass the event to
 * Record, which stamps it with the world's time, writes it and stores it. Count and Last search
 * the stored events, so they work without a file but see only what memory still holds.
 */
#include "platform/event_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/world.h"

namespace eng {

std::string_view EventSinkName(EventSink sink) {
    switch (sink) {
        case EventSink::Analytics: return "analytics";
        case EventSink::Channel: return "channel";
        case EventSink::Ad: return "ad";
    }
    // Reached only by a value outside the enum.
    return "analytics";
}

EventLog::~EventLog() { Close(); }

bool EventLog::Open(const std::string& path, std::string* error) {
    Close();
    std::error_code ec;
    std::filesystem::path p(path);
    // The error code keeps this call from throwing; if the directory could not be made, the fopen
    // below fails and reports it.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) {
        if (error) *error = "cannot open the event log '" + path + "': " + std::strerror(errno);
        return false;
    }
    path_ = path;
    writeFailed_ = false;
    return true;
}

void EventLog::Close() {
    if (file_) std::fclose(file_);
    // Clearing the pointer makes a second Close harmless and leaves Record storing in memory only.
    file_ = nullptr;
}

std::string EventLog::ToJsonLine(const LoggedEvent& e) {
    nlohmann::ordered_json j;
    j["sink"] = EventSinkName(e.sink);
    j["name"] = e.name;
    // Tests whether a value is present, not whether it is zero, so a value of 0 is still written.
    if (e.value) j["value"] = *e.value;
    if (!e.level.empty()) j["level"] = e.level;
    if (!e.label.empty()) j["label"] = e.label;
    if (!e.attrs.empty()) {
        nlohmann::ordered_json a = nlohmann::ordered_json::object();
        for (const auto& [k, v] : e.attrs) a[k] = v;
        j["attrs"] = std::move(a);
    }
    // Ad events carry position and result even when empty, so their lines keep the same keys;
    // other sinks leave empty ones out.
    if (!e.position.empty() || e.sink == EventSink::Ad) j["position"] = e.position;
    if (!e.result.empty() || e.sink == EventSink::Ad) j["result"] = e.result;
    j["frame"] = e.frame;
    j["t"] = e.t;
    // Names and attributes come from game data and SDK answers; bytes that
    // are not UTF-8 are replaced rather than failing the write.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLog::Record(LoggedEvent event) {
    // Overwrites the frame and time set by the caller. Without a current world the event keeps the
    // values it came with.
    if (World* w = World::current()) {
        event.frame = w->time().frameCount;
        event.t = w->time().realtimeSinceStartup;
    }
    if (file_) {
        std::string line = ToJsonLine(event);
        line += '\n';
        // Flushing after each line means events already recorded survive a crash of the game.
        bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
        // Reports only the first of a run of failures; a successful write re-arms the message.
        if (!ok && !writeFailed_) {
            writeFailed_ = true;
            log::Error("event log: cannot write to '" + path_ + "': " + std::strerror(errno));
        } else if (ok) {
            writeFailed_ = false;
        }
    }
    // At the limit the older half goes in one step, so the cost of shifting is not paid on each
    // event. With a limit of 1000, 500 are dropped and the new event makes 501.
    if (events_.size() >= memoryLimit_)
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(events_.size() / 2));
    events_.push_back(std::move(event));
}

void EventLog::Analytics(std::string_view name, std::optional<double> value, std::string_view level) {
    LoggedEvent e;
    e.sink = EventSink::Analytics;
    e.name = std::string(name);
    e.value = value;
    e.level = std::string(level);
    Record(std::move(e));
}

void EventLog::Channel(std::string_view name, const EventAttrs& attrs, std::string_view label) {
    LoggedEvent e;
    e.sink = EventSink::Channel;
    e.name = std::string(name);
    e.attrs = attrs;
    e.label = std::string(label);
    Record(std::move(e));
}

void EventLog::Ad(std::string_view name, std::string_view position, std::string_view result) {
    LoggedEvent e;
    e.sink = EventSink::Ad;
    e.name = std::string(name);
    e.position = std::string(position);
    e.result = std::string(result);
    Record(std::move(e));
}

size_t EventLog::Count(EventSink sink, std::string_view name) const {
    return static_cast<size_t>(std::count_if(events_.begin(), events_.end(), [&](const LoggedEvent& e) {
        return e.sink == sink && e.name == name;
    }));
}

const LoggedEvent* EventLog::Last(EventSink sink, std::string_view name) const {
    // Searches from the newest back. The result points into events_, so use or copy it before the
    // next Record, which may move or erase it.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->sink == sink && it->name == name) return &*it;
    return nullptr;
}

}  // namespace eng
