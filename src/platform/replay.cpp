/*
 * Turns a run's input into text and back, and connects that text to a running world. HeaderText
 * and EventLine produce exactly the lines that Parse accepts, so a change to one side needs the
 * same change on the other. The recorder and the player both attach themselves as the input
 * service's tap: the recorder writes a line per event it is told of, the player injects stored
 * events before each input phase. Both let go of the tap in OnQuit. SnapshotStore and RestoreStore
 * carry the save files through a Recording's byte vectors.
 */
#include "platform/replay.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base64.h"
#include "platform/log.h"
#include "platform/store.h"

namespace eng {

namespace {

constexpr std::string_view kMagic = "showroom-rush recording";
// Finger ids a recording may name; real devices use a handful.
constexpr int kMaxFinger = 1024;
// A recording is read whole into memory; this bounds what a bad file costs.
constexpr uintmax_t kMaxFileBytes = 512u << 20;

std::string Float(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// As Float, at double precision: a clock in seconds since 1970 would lose its fractions in a
// float.
std::string Double(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The whole word must be a number: "1.5x" stops before its end and fails, and "inf" and "nan"
// parse but fail isfinite. On failure *out may already have been changed, so callers use it only
// after true.
bool ReadDouble(std::string_view s, double* out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*out);
}

// An empty blob needs a visible word, since Parse expects two words on the line and refuses an
// empty one.
std::string Blob(const std::vector<uint8_t>& bytes) { return bytes.empty() ? "-" : Base64Encode(bytes); }

// These words are the file's vocabulary and must stay the same as those ReadEvent compares
// against.
const char* KindName(InputEventKind k) {
    switch (k) {
        case InputEventKind::Down: return "down";
        case InputEventKind::Move: return "move";
        case InputEventKind::Up: return "up";
        case InputEventKind::Cancel: return "cancel";
        case InputEventKind::Key: return "key";
        case InputEventKind::KeyRelease: return "key-up";
        case InputEventKind::Focus: return "focus";
        case InputEventKind::Minimise: return "minimise";
        case InputEventKind::CloseAd: return "close-ad";
    }
    // Reached only by a kind without a case above; ReadEvent refuses the word, so such a line
    // cannot be read back.
    return "?";
}

// Splits a line at single spaces; empty words are refused by the readers.
std::vector<std::string_view> Words(std::string_view line) {
    // There is at least one word even for an empty line, which is why callers may use w[0]
    // unchecked. Two spaces in a row or one at the end give an empty word: "up  0" splits into
    // "up", "" and "0", and the word count no longer fits.
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Takes decimal digits that fill the whole word; a value too large for T fails instead of
// wrapping, and an unsigned T refuses a minus sign.
template <class T>
bool ReadInt(std::string_view s, T* out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ReadFloat(std::string_view s, float* out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*out);
}

bool ReadFlag(std::string_view s, bool* out) {
    if (s != "0" && s != "1") return false;
    *out = s == "1";
    return true;
}

// Reverses Blob. Base64 that decodes to no bytes is refused, so "-" is the one spelling of an
// empty blob.
bool ReadBlob(std::string_view s, std::vector<uint8_t>* out) {
    if (s == "-") {
        out->clear();
        return true;
    }
    auto bytes = Base64Decode(s);
    if (!bytes || bytes->empty()) return false;
    *out = std::move(*bytes);
    return true;
}

// Reads the words after the frame, which is w[0] and counts towards n: "12 down 0 540 700" has n
// == 5. The counts are exact, so extra words are refused too. A failed read can leave *e half
// filled; Parse then drops the entry.
bool ReadEvent(const std::vector<std::string_view>& w, InputEvent* e) {
    const std::string_view kind = w.size() > 1 ? w[1] : std::string_view{};
    const size_t n = w.size();
    auto finger = [&](std::string_view s) { return ReadInt(s, &e->finger) && e->finger >= 0 && e->finger < kMaxFinger; };
    if (kind == "down" || kind == "move") {
        e->kind = kind == "down" ? InputEventKind::Down : InputEventKind::Move;
        return n == 5 && finger(w[2]) && ReadFloat(w[3], &e->position.x) && ReadFloat(w[4], &e->position.y);
    }
    if (kind == "up") {
        e->kind = InputEventKind::Up;
        return n == 3 && finger(w[2]);
    }
    if (kind == "cancel" || kind == "close-ad") {
        e->kind = kind == "cancel" ? InputEventKind::Cancel : InputEventKind::CloseAd;
        return n == 2;
    }
    if (kind == "key" || kind == "key-up") {
        int k = -1;
        e->kind = kind == "key" ? InputEventKind::Key : InputEventKind::KeyRelease;
        // The range check must come before the cast, so that no value outside Key gets into an
        // event. The file stores the key's number, so reordering Key would change what existing
        // recordings mean.
        if (n != 3 || !ReadInt(w[2], &k) || k < 0 || k >= static_cast<int>(Key::Count)) return false;
        e->key = static_cast<Key>(k);
        return true;
    }
    if (kind == "focus" || kind == "minimise") {
        e->kind = kind == "focus" ? InputEventKind::Focus : InputEventKind::Minimise;
        return n == 3 && ReadFlag(w[2], &e->on);
    }
    return false;
}

bool ReadFile(const std::filesystem::path& p, std::vector<uint8_t>* out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so fail() must be asked afterwards to catch a write
    // that fails only then.
    out.close();
    return !out.fail();
}

}  // namespace

// ---- the file -------------------------------------------------------------------

uint64_t Recording::lastFrame() const {
    if (endFrame) return *endFrame;
    return events.empty() ? 0 : events.back().frame;
}

// The order here must match kKeys in Parse. The build goes in as it is and must be a single
// non-empty word, or Parse refuses the line.
std::string Recording::HeaderText() const {
    std::string s;
    s += std::string(kMagic) + " " + std::to_string(kFormat) + "\n";
    s += "build " + build + "\n";
    s += "seed " + (seeded ? std::to_string(seed) : std::string("-")) + "\n";
    s += "fixed-dt " + Float(fixedDt) + "\n";
    s += std::string("dev ") + (dev ? "1" : "0") + "\n";
    s += "screen " + std::to_string(screen.width) + " " + std::to_string(screen.height) + " " + Float(screen.dpi) + "\n";
    s += "clock " + Double(clockStart) + "\n";
    // Base64 keeps a text of many lines on one line and free of spaces.
    s += "sdk-config " +
         (sdkConfig.empty() ? std::string("-")
                            : Base64Encode({reinterpret_cast<const uint8_t*>(sdkConfig.data()), sdkConfig.size()})) +
         "\n";
    s += "store " + Blob(store) + "\n";
    s += "store-wal " + Blob(storeWal) + "\n";
    s += "events\n";
    return s;
}

// Gives the line without its newline, which OnInjected adds. A touch at frame 12 with finger 0 at
// (540, 700) gives "12 down 0 540 700".
std::string Recording::EventLine(const Entry& entry) {
    const InputEvent& e = entry.event;
    std::string s = std::to_string(entry.frame) + " " + KindName(e.kind);
    switch (e.kind) {
        case InputEventKind::Down:
        case InputEventKind::Move:
            s += " " + std::to_string(e.finger) + " " + Float(e.position.x) + " " + Float(e.position.y);
            break;
        case InputEventKind::Up: s += " " + std::to_string(e.finger); break;
        case InputEventKind::Key:
        case InputEventKind::KeyRelease: s += " " + std::to_string(static_cast<int>(e.key)); break;
        case InputEventKind::Focus:
        case InputEventKind::Minimise: s += e.on ? " 1" : " 0"; break;
        case InputEventKind::Cancel:
        case InputEventKind::CloseAd: break;
    }
    return s;
}

std::optional<Recording> Recording::Parse(std::string_view text, std::string_view source, std::string* error) {
    Recording r;
    size_t lineNo = 0;
    size_t pos = 0;
    // lineNo is the last line that next() handed out, so when a line is absent the message names
    // the one before it.
    auto fail = [&](const std::string& why) {
        if (error) *error = std::string(source) + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    // Hands out the next line without its newline; a last line that lacks one still counts.
    auto next = [&](std::string_view* line) {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        *line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        return true;
    };
    std::string_view line;
    // The header: fixed keys in a fixed order.
    if (!next(&line) || line.substr(0, kMagic.size()) != kMagic)
        return fail("not a showroom-rush recording");
    // The prefix has matched by now, so a different format number gets its own message rather than
    // "not a recording".
    if (line != std::string(kMagic) + " " + std::to_string(kFormat))
        return fail("a recording of another format (this build reads format " + std::to_string(kFormat) + ")");
    static const char* const kKeys[] = {"build", "seed", "fixed-dt", "dev", "screen", "clock", "sdk-config", "store", "store-wal"};
    for (const char* key : kKeys) {
        if (!next(&line)) return fail(std::string("the recording ends before its \"") + key + "\" line");
        auto w = Words(line);
        if (w[0] != key) return fail(std::string("expected the \"") + key + "\" line");
        const std::string_view k = key;
        bool ok = false;
        if (k == "build") {
            ok = w.size() == 2 && !w[1].empty();
            if (ok) r.build = std::string(w[1]);
        } else if (k == "seed") {
            // "-" leaves the seed at 0 and seeded false; "0" is a real seed and sets seeded.
            ok = w.size() == 2 && (w[1] == "-" || ReadInt(w[1], &r.seed));
            r.seeded = ok && w[1] != "-";
        } else if (k == "fixed-dt") {
            ok = w.size() == 2 && ReadFloat(w[1], &r.fixedDt) && r.fixedDt > 0 && r.fixedDt <= 1;
        } else if (k == "dev") {
            ok = w.size() == 2 && ReadFlag(w[1], &r.dev);
        } else if (k == "screen") {
            ok = w.size() == 4 && ReadInt(w[1], &r.screen.width) && ReadInt(w[2], &r.screen.height) &&
                 ReadFloat(w[3], &r.screen.dpi) && r.screen.width > 0 && r.screen.height > 0 &&
                 r.screen.width <= 32768 && r.screen.height <= 32768 && r.screen.dpi >= 0;
        } else if (k == "clock") {
            ok = w.size() == 2 && ReadDouble(w[1], &r.clockStart) && r.clockStart >= 0 && r.clockStart < 1e11;
        } else if (k == "sdk-config") {
            std::vector<uint8_t> bytes;
            ok = w.size() == 2 && ReadBlob(w[1], &bytes);
            r.sdkConfig.assign(bytes.begin(), bytes.end());
        } else if (k == "store") {
            ok = w.size() == 2 && ReadBlob(w[1], &r.store);
        } else {
            ok = w.size() == 2 && ReadBlob(w[1], &r.storeWal);
        }
        if (!ok) return fail(std::string("a bad \"") + key + "\" line");
    }
    if (!next(&line) || line != "events") return fail("expected the \"events\" line");
    while (next(&line)) {
        // next() has already taken the newline that ends the last line, so this lets one further
        // blank line at the very end pass. A blank line earlier is refused.
        if (line.empty() && pos >= text.size()) break;  // the file's last newline
        auto w = Words(line);
        if (r.endFrame) return fail("nothing may follow the \"end\" line");
        if (w[0] == "end") {
            uint64_t end = 0;
            if (w.size() != 2 || !ReadInt(w[1], &end)) return fail("a bad \"end\" line");
            // An event may lie one frame past the end: with "end 5400" a last event at 5401 is
            // accepted and one at 5402 is not.
            if (!r.events.empty() && end + 1 < r.events.back().frame) return fail("the run ends before its last event");
            r.endFrame = end;
            continue;
        }
        Entry e;
        if (!ReadInt(w[0], &e.frame) || e.frame == 0) return fail("an event line must start with its frame");
        // Equal frames are fine and keep their file order. BeforeInputPhase walks the list once
        // and relies on it never going back.
        if (!r.events.empty() && e.frame < r.events.back().frame) return fail("events out of frame order");
        if (!ReadEvent(w, &e.event)) return fail("a bad event");
        r.events.push_back(e);
    }
    return r;
}

std::optional<Recording> Recording::Load(const std::string& path, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || std::filesystem::is_directory(path, ec)) {
        if (error) *error = "recording " + path + ": cannot be read";
        return std::nullopt;
    }
    // Checked before the read, so a file over 512 MiB is refused without being loaded.
    if (size > kMaxFileBytes) {
        if (error) *error = "recording " + path + ": too large to be a recording";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        if (error) *error = "recording " + path + ": cannot be read";
        return std::nullopt;
    }
    return Parse(text.str(), path, error);
}

// ---- the store at the start ----------------------------------------------------------

void SnapshotStore(const std::string& dataDir, Recording* into) {
    const std::filesystem::path db = StorePathIn(dataDir);
    std::error_code ec;
    // Cleared first, so a file that does not exist leaves an empty vector, written as "-", and not
    // bytes from earlier use.
    into->store.clear();
    into->storeWal.clear();
    if (std::filesystem::exists(db, ec)) ReadFile(db, &into->store);
    const std::filesystem::path wal = db.string() + "-wal";
    if (std::filesystem::exists(wal, ec)) ReadFile(wal, &into->storeWal);
}

bool RestoreStore(const Recording& recording, const std::string& dataDir, std::string* error) {
    const std::filesystem::path db = StorePathIn(dataDir);
    std::error_code ec;
    // Checked before anything is created or written, so a refusal leaves the folder as it was.
    // error must not be null here, unlike in Parse and Load.
    if (std::filesystem::exists(db, ec)) {
        *error = "the data folder " + dataDir + " already holds a save; a replay needs an empty one";
        return false;
    }
    std::filesystem::create_directories(db.parent_path(), ec);
    if (!recording.store.empty() && !WriteFile(db, recording.store)) {
        *error = "cannot write the recorded store into " + dataDir;
        return false;
    }
    if (!recording.storeWal.empty() && !WriteFile(db.string() + "-wal", recording.storeWal)) {
        *error = "cannot write the recorded store into " + dataDir;
        return false;
    }
    return true;
}

// ---- recording ---------------------------------------------------------------------------

InputRecorder* InputRecorder::Install(World& world, const std::string& path, Recording header, std::string* error) {
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // Opened before the world is touched: on failure no service has been added. error must not be
    // null.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        *error = "cannot create the recording " + path;
        return nullptr;
    }
    InstallInput(world);
    auto& recorder = world.AddService<InputRecorder>(world, f);
    // The header goes out before the tap is set, so no event line can come ahead of "events".
    recorder.Write(header.HeaderText());
    world.GetService<InputService>()->SetTap(&recorder);
    return &recorder;
}

InputRecorder::InputRecorder(World& world, std::FILE* file) : world_(world), file_(file) {}

// The world frees its services in the order they were added, the input
// service first: a destructor must not reach it. OnQuit lets go of it.
InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

void InputRecorder::Write(const std::string& line) {
    if (!file_) return;
    // After a failed write file_ is null, so later calls return at once and the error is logged a
    // single time; the run itself goes on.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        log::Error("recording: cannot write; recording stops here");
        std::fclose(file_);
        file_ = nullptr;
    }
}

void InputRecorder::OnInjected(const InputEvent& e, uint64_t frame) {
    Write(Recording::EventLine({frame, e}) + "\n");
}

void InputRecorder::OnQuit() {
    // The tap goes first so that no event line can follow "end", which Parse would refuse.
    if (auto* input = world_.GetService<InputService>()) input->SetTap(nullptr);
    Write("end " + std::to_string(world_.time().frameCount) + "\n");
    if (file_) std::fclose(file_);
    // Null tells the destructor that the file is already closed.
    file_ = nullptr;
}

// ---- replay --------------------------------------------------------------------------------

InputPlayer& InputPlayer::Install(World& world, Recording recording) {
    InstallInput(world);
    // The screen is copied before the recording is moved into the player below.
    world.GetService<InputService>()->screen() = recording.screen;
    auto& player = world.AddService<InputPlayer>(world, std::move(recording));
    world.GetService<InputService>()->SetTap(&player);
    return player;
}

InputPlayer::InputPlayer(World& world, Recording recording) : world_(world), recording_(std::move(recording)) {}

InputPlayer::~InputPlayer() = default;

void InputPlayer::OnQuit() {
    if (auto* input = world_.GetService<InputService>()) input->SetTap(nullptr);
}

void InputPlayer::BeforeInputPhase(uint64_t frame) {
    auto* input = world_.GetService<InputService>();
    // Injects everything due, including events of frames already passed. With events at frames 12,
    // 12 and 13, the call for 12 injects two and leaves next_ at 2.
    while (next_ < recording_.events.size() && recording_.events[next_].frame <= frame)
        input->Inject(recording_.events[next_++].event);
}

void InputPlayer::OnRender() {
    // finished_ keeps the quit request to one. A recording with neither events nor an end has a
    // last frame of 0 and quits at the first render.
    if (finished_ || world_.time().frameCount < recording_.lastFrame()) return;
    finished_ = true;
    world_.RequestQuit();
}

}  // namespace eng
