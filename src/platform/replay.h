#pragma once
// Exact replays. A recording holds everything from outside that shapes a run:
// the build, the seed, the clock step, the development flag, the screen, the
// SDK configuration text, the save store as it was at the start, and every
// input event with the frame whose input phase applied it. Played back into
// a fresh data folder with no other input, it gives the same run: the same
// event log byte for byte and the same saved state.
//
// The file is text, one item per line, written as the run goes (each line
// flushed, so a killed run keeps what it did):
//
//   showroom-rush recording 1
//   build 3f2a9c1d0b7e
//   seed 42                      ("-" when the run was not seeded)
//   fixed-dt 0.016666668
//   dev 0
//   screen 1080 1920 0
//   clock 1766736000.25          the wall clock at the start (seconds since 1970)
//   sdk-config <Base64 of the file's text, or ->
//   store <Base64 of the store file, or ->
//   store-wal <Base64 of its write-ahead log, or ->
//   events
//   12 down 0 540 700            frame, then the event
//   13 move 0 560.5 700
//   15 up 0
//   90 cancel | key 0 | key-up 0 | focus 0 | minimise 1 | close-ad
//   end 5400                     the run quit after this frame
//
// A recording without its "end" line (the run was killed) plays up to its
// last event's frame.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/world.h"

namespace eng {

struct Recording {
    static constexpr int kFormat = 1;

    std::string build;
    bool seeded = false;
    uint64_t seed = 0;
    float fixedDt = 1.0f / 60.0f;
    bool dev = false;
    ScreenInfo screen;
    double clockStart = 0;          // the wall clock at the start; the run pins it there
    std::string sdkConfig;          // the --sdk-config text; empty: the defaults
    std::vector<uint8_t> store;     // the store file at the start; empty: none
    std::vector<uint8_t> storeWal;  // its write-ahead log; empty: none

    struct Entry {
        uint64_t frame = 0;
        InputEvent event;
    };
    std::vector<Entry> events;     // in the order they were injected
    std::optional<uint64_t> endFrame;

    // The frame the replay stops after.
    uint64_t lastFrame() const;

    std::string HeaderText() const;  // every line up to and including "events"
    static std::string EventLine(const Entry& e);
    // Refuses anything that is not a well-formed recording, naming `source`
    // and the line.
    static std::optional<Recording> Parse(std::string_view text, std::string_view source, std::string* error);
    static std::optional<Recording> Load(const std::string& path, std::string* error);
};

// The store file and its write-ahead log as they are in a data folder now.
void SnapshotStore(const std::string& dataDir, Recording* into);
// Writes the recorded store into a data folder that holds no store yet;
// false with `*error` when the folder already has one (a replay never
// overwrites a save) or cannot be written.
bool RestoreStore(const Recording& recording, const std::string& dataDir, std::string* error);

// Writes a recording as the run goes. Install it once the screen is set up.
class InputRecorder final : public Service, public InputTap {
public:
    // Null with `*error` when the file cannot be created.
    static InputRecorder* Install(World& world, const std::string& path, Recording header, std::string* error);
    InputRecorder(World& world, std::FILE* file);
    ~InputRecorder() override;

    void OnInjected(const InputEvent& e, uint64_t frame) override;
    void OnQuit() override;

private:
    void Write(const std::string& line);
    World& world_;
    std::FILE* file_;
};

// Feeds a recording's events into the input path at their frames and asks
// the world to quit after the last frame.
class InputPlayer final : public Service, public InputTap {
public:
    static InputPlayer& Install(World& world, Recording recording);
    InputPlayer(World& world, Recording recording);
    ~InputPlayer() override;

    void BeforeInputPhase(uint64_t frame) override;
    void OnRender() override;
    void OnQuit() override;
    bool finished() const { return finished_; }

private:
    World& world_;
    Recording recording_;
    size_t next_ = 0;
    bool finished_ = false;
};

}  // namespace eng
