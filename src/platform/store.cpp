#include "platform/store.h"

#include "platform/log.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace eng {
namespace {

// Layout of the file. One row per key; `kind` says how `value` is read.
// Floats are kept as their 32-bit pattern in an integer column: SQLite's REAL
// would turn NaN into NULL, and the pattern round-trips every float exactly.
// The file's user_version names the layout; kCreateSchema writes the same one.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs("
    "  key   TEXT PRIMARY KEY NOT NULL,"
    "  kind  INTEGER NOT NULL,"
    "  value NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// A write blocked by another connection waits this long before it fails:
// it runs on the game thread, where a long stall is worse than a lost write.
constexpr int kBusyTimeoutMs = 200;

// Write-ahead log pages after which its content is copied back into the
// database file (SQLite's own default), and the growth at which the writer
// does it itself because the copying thread cannot catch up. That only
// happens under a stream of writes with no pause: the log starts again from
// its beginning only once a checkpoint has caught up with the last write.
constexpr int kCheckpointPages = 1000;
constexpr int kWriterCheckpointPages = 16 * kCheckpointPages;
// Once the log starts again, its file is cut back to this size.
constexpr const char* kLogSizeLimit = "PRAGMA journal_size_limit = 4194304";

// Copies the write-ahead log back into the database file on a thread of
// its own, with its own connection. A checkpoint waits for the disk (several
// milliseconds); left to SQLite it runs inside the write that crosses the
// threshold, on the game thread. A passive checkpoint never blocks the
// writer, and the log starts again from its beginning at the first write
// after a checkpoint caught up with it. The thread starts with the first
// request.
class Checkpointer {
public:
    explicit Checkpointer(std::string path) : path_(std::move(path)) {}
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    void Request() {
        {
            std::lock_guard lock(mutex_);
            if (requested_) return;
            requested_ = true;
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

    // Held by the writer while it checkpoints or copies the store at a quiet
    // moment (Store::Checkpoint, Store::Backup): the thread's checkpoint
    // waits until the writer is done, so the two never run at once.
    std::unique_lock<std::mutex> Hold() { return std::unique_lock(work_); }

private:
    void Run() {
        sqlite3* db = nullptr;
        // A fresh connection learns that the file uses a write-ahead log
        // when it first reads it; until then a checkpoint does nothing.
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA user_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
            log::Warning("store " + path_ + ": no connection for checkpoints (" +
                         (db ? sqlite3_errmsg(db) : "out of memory") + "); the writer makes them");
            sqlite3_close(db);
            db = nullptr;
        }
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return requested_ || stop_; });
            if (stop_) break;
            requested_ = false;
            lock.unlock();
            if (db) {
                std::lock_guard working(work_);
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
            lock.lock();
        }
        lock.unlock();
        sqlite3_close(db);
    }

    const std::string path_;
    std::mutex work_;  // held for the length of a checkpoint, by either connection
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stop_ = false;
    std::thread thread_;
};

using Kind = Store::Kind;

struct Value {
    Kind kind = Kind::kInt;
    int32_t bits = 0;  // the int itself, or the float's bit pattern
    std::string text;

    bool operator==(const Value&) const = default;
};

// Lets the maps be searched with a string_view without building a string.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// SQLite reads a null text pointer as SQL NULL; an empty view may carry one.
const char* TextPtr(std::string_view s) { return s.data() ? s.data() : ""; }

std::string ColumnBytes(sqlite3_stmt* st, int col) {
    const void* p = sqlite3_column_blob(st, col);
    const int n = sqlite3_column_bytes(st, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

bool Exec(sqlite3* db, const char* sql, std::string* why) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    *why = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

// Runs a statement that yields one value in its first column.
bool QueryOne(sqlite3* db, const char* sql, std::string* text, int64_t* number, std::string* why) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        *why = sqlite3_errmsg(db);
        return false;
    }
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        if (text) *text = ColumnBytes(st, 0);
        if (number) *number = sqlite3_column_int64(st, 0);
    } else if (rc != SQLITE_DONE) {
        *why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Reads a stored row back into a Value; false when the row does not hold
// what its kind promises (an edited or damaged file).
bool DecodeRow(sqlite3_stmt* st, Value* out) {
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
    const int64_t kind = sqlite3_column_int64(st, 1);
    const int type = sqlite3_column_type(st, 2);
    const int64_t number = sqlite3_column_int64(st, 2);
    switch (static_cast<Kind>(kind)) {
        case Kind::kInt:
            if (type != SQLITE_INTEGER || number < std::numeric_limits<int32_t>::min() ||
                number > std::numeric_limits<int32_t>::max()) {
                return false;
            }
            *out = {Kind::kInt, static_cast<int32_t>(number), {}};
            return true;
        case Kind::kFloat:
            if (type != SQLITE_INTEGER || number < 0 || number > std::numeric_limits<uint32_t>::max()) {
                return false;
            }
            *out = {Kind::kFloat, std::bit_cast<int32_t>(static_cast<uint32_t>(number)), {}};
            return true;
        case Kind::kString:
            if (type != SQLITE_TEXT && type != SQLITE_BLOB) return false;
            *out = {Kind::kString, 0, ColumnBytes(st, 2)};
            return true;
    }
    return false;
}

const char* KindName(Kind k) {
    switch (k) {
        case Kind::kInt: return "an int";
        case Kind::kFloat: return "a float";
        case Kind::kString: return "a string";
    }
    return "?";
}

// Text that is a number and nothing else (no spaces, no trailing letters).
std::optional<double> ParseNumber(const std::string& text) {
    double d = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, d);
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return d;
}

std::optional<int> WholeInt(double d) {
    if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int32_t>::min() ||
        d > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(d);
}

// The value read as another kind, where that reading is unambiguous.
std::optional<int> AsInt(const Value& v) {
    if (v.kind == Kind::kFloat) return WholeInt(std::bit_cast<float>(v.bits));
    if (v.kind == Kind::kString) {
        if (auto d = ParseNumber(v.text)) return WholeInt(*d);
    }
    return std::nullopt;
}

std::optional<float> AsFloat(const Value& v) {
    if (v.kind == Kind::kInt) return static_cast<float>(v.bits);
    if (v.kind == Kind::kString) {
        if (auto d = ParseNumber(v.text); d && std::isfinite(static_cast<float>(*d))) return static_cast<float>(*d);
    }
    return std::nullopt;
}

bool IsCorruption(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

std::string LocalStamp(std::time_t t, const char* format) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

}  // namespace

struct Store::Impl {
    std::string path;
    sqlite3* db = nullptr;
    // Prepared once: a write is then one bind-and-step.
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* removeOne = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    // Every readable row of the file, mirrored in memory.
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
    // Rows found on disk whose value could not be read. They read as missing
    // but stay in the file until the game overwrites or deletes them, so a
    // damaged value is never silently thrown away.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> unreadable;
    std::string lastError;
    // Null when SQLite was built without thread support: the writer then
    // makes the checkpoints. Stopped, its connection closed, before db.
    std::unique_ptr<Checkpointer> checkpointer;

    bool readOnly = false;    // the file cannot be written by this process
    bool memoryOnly = false;  // ... and writes stay in memory
    std::string backupPath;
    // Keys already reported for holding another kind than the one read ("key\nkind read").
    mutable std::unordered_set<std::string, KeyHash, std::equal_to<>> kindReported;

    // The open transaction: its depth, whether a write inside it failed, and
    // what each key changed in it held before (to restore memory when the
    // transaction does not commit).
    struct Before {
        std::optional<Value> value;
        bool unreadable = false;
    };
    int depth = 0;
    bool failed = false;
    std::unordered_map<std::string, Before, KeyHash, std::equal_to<>> undo;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Impl() {
        checkpointer.reset();
        sqlite3_finalize(begin);
        sqlite3_finalize(commit);
        sqlite3_finalize(rollback);
        sqlite3_finalize(upsert);
        sqlite3_finalize(removeOne);
        sqlite3_finalize(removeAll);
        sqlite3_close(db);
    }

    const Value* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    void ForgetUnreadable(std::string_view key) {
        if (unreadable.empty()) return;
        if (auto it = unreadable.find(key); it != unreadable.end()) unreadable.erase(it);
    }

    // Remembers what a key held before the open transaction first changed it.
    void NoteBefore(std::string_view key) {
        if (depth == 0 || undo.find(key) != undo.end()) return;
        Before b;
        if (const Value* v = Find(key)) b.value = *v;
        b.unreadable = unreadable.find(key) != unreadable.end();
        undo.emplace(std::string(key), std::move(b));
    }

    void RestoreBefore() {
        for (auto& [key, b] : undo) {
            if (b.value) values[key] = std::move(*b.value);
            else values.erase(key);
            if (b.unreadable) unreadable.insert(key);
            else ForgetUnreadable(key);
        }
        undo.clear();
    }

    // Whether a write may go to the file now; false (with the reason) when
    // it cannot. A memory-only store never writes the file.
    bool Writable(std::string_view key, const char* what) {
        if (readOnly && !memoryOnly) {
            lastError = std::string("cannot ") + what + " '" + std::string(key) + "': " + path + " is read-only";
            return false;
        }
        if (depth > 0 && failed) {
            lastError = std::string("cannot ") + what + " '" + std::string(key) +
                        "': an earlier write of the same transaction failed";
            return false;
        }
        return true;
    }

    bool Step(sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }

    // Steps a bound statement and resets it for the next use.
    bool Run(sqlite3_stmt* st, std::string_view key, const char* what) {
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) lastError = std::string("cannot ") + what + " '" + std::string(key) + "': " + sqlite3_errmsg(db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE && depth > 0) failed = true;
        return rc == SQLITE_DONE;
    }

    void Apply(std::string_view key, Value value) {
        auto it = values.find(key);
        if (it != values.end()) {
            it->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
        ForgetUnreadable(key);
    }

    bool Write(std::string_view key, Value value) {
        auto it = values.find(key);
        if (it != values.end() && it->second == value) return true;  // nothing to write
        if (!Writable(key, "save")) return false;
        NoteBefore(key);
        if (memoryOnly) {
            Apply(key, std::move(value));
            return true;
        }

        sqlite3_bind_text(upsert, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 2, static_cast<int64_t>(value.kind));
        switch (value.kind) {
            case Kind::kInt:
                sqlite3_bind_int64(upsert, 3, value.bits);
                break;
            case Kind::kFloat:
                sqlite3_bind_int64(upsert, 3, std::bit_cast<uint32_t>(value.bits));
                break;
            case Kind::kString:
                sqlite3_bind_text(upsert, 3, TextPtr(value.text), static_cast<int>(value.text.size()),
                                  SQLITE_STATIC);
                break;
        }
        if (!Run(upsert, key, "save")) return false;
        Apply(key, std::move(value));
        return true;
    }

    // Reports once per key that it holds another kind than the one read.
    void ReportKind(std::string_view key, Kind held, const char* wanted, bool readable) const {
        std::string id = std::string(key) + '\n' + wanted;
        if (kindReported.find(id) != kindReported.end()) return;
        kindReported.emplace(std::move(id));
        log::Warning("store " + path + ": '" + std::string(key) + "' holds " + KindName(held) + " where " + wanted +
                     " is read; " + (readable ? "its number is used" : "it reads as missing"));
    }

    bool Load(std::string* why, bool* damaged) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
            *why = sqlite3_errmsg(db);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string key = ColumnBytes(st, 0);
            if (values.find(key) != values.end() || unreadable.find(key) != unreadable.end()) {
                *why = "it is damaged: the database disk image is malformed (the key '" + key + "' is stored twice)";
                *damaged = true;
                sqlite3_finalize(st);
                return false;
            }
            Value value;
            if (DecodeRow(st, &value)) {
                values.emplace(std::move(key), std::move(value));
            } else {
                log::Warning("store " + path + ": the value of '" + key +
                             "' is unreadable; it reads as missing until it is written again");
                unreadable.insert(std::move(key));
            }
        }
        if (rc != SQLITE_DONE) {
            *why = sqlite3_errmsg(db);
            *damaged = IsCorruption(rc);
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    // SQLite's own check of every page and index; false with the first
    // problem it names.
    bool Sound(std::string* why, bool* damaged) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &st, nullptr) != SQLITE_OK) {
            *why = sqlite3_errmsg(db);
            *damaged = IsCorruption(sqlite3_errcode(db));
            return false;
        }
        const int rc = sqlite3_step(st);
        std::string first = rc == SQLITE_ROW ? ColumnBytes(st, 0) : std::string(sqlite3_errmsg(db));
        const bool corrupt = rc != SQLITE_ROW && IsCorruption(rc);
        sqlite3_finalize(st);
        if (rc == SQLITE_ROW && first == "ok") return true;
        if (rc == SQLITE_ROW || corrupt) {
            *why = "it is damaged: the database disk image is malformed (" + first + ")";
            *damaged = true;
        } else {
            *why = first;
        }
        return false;
    }

    // Log lengths, in pages, at which the thread is asked for the next
    // checkpoint and at which the writer makes one itself.
    int nextRequest = kCheckpointPages;
    int nextWriterCheckpoint = kWriterCheckpointPages;

    // Called by SQLite after each commit with the log's length in pages.
    // Replaces SQLite's own checkpoint inside the write. The thread is asked
    // again only as the log grows, so that between its checkpoints it holds
    // no lock that would keep the log from starting again.
    static int OnCommit(void* self, sqlite3* db, const char* dbName, int pages) {
        Impl& s = *static_cast<Impl*>(self);
        if (pages < kCheckpointPages) {
            s.nextRequest = kCheckpointPages;
            s.nextWriterCheckpoint = kWriterCheckpointPages;
        } else if (!s.checkpointer || pages >= s.nextWriterCheckpoint) {
            sqlite3_wal_checkpoint_v2(db, dbName, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            s.nextWriterCheckpoint = pages + kWriterCheckpointPages;
        } else if (pages >= s.nextRequest) {
            s.checkpointer->Request();
            s.nextRequest = pages + kCheckpointPages / 4;
        }
        return SQLITE_OK;
    }

    // Keeps the checkpoint thread from running until the lock is dropped.
    std::unique_lock<std::mutex> HoldCheckpoints() {
        return checkpointer ? checkpointer->Hold() : std::unique_lock<std::mutex>();
    }

    // Copies the whole log into the file now, on the writer's connection.
    bool CheckpointNow() {
        int logged = 0, copied = 0;
        if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) != SQLITE_OK) {
            return false;
        }
        // Once the whole log is in the file, the next write starts the log
        // afresh, which waits for the disk to flush the log's new header. Pay
        // for that here, at the quiet moment, by rewriting the file's header
        // (its format number, unchanged), instead of in the first write of the
        // next level.
        if (logged > 0 && logged == copied) {
            std::string why;
            const std::string sql = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
            Exec(db, sql.c_str(), &why);
        }
        return true;
    }

    bool Prepare(const char* sql, sqlite3_stmt** st, std::string* why) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK) return true;
        *why = sqlite3_errmsg(db);
        return false;
    }
};

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::~Store() = default;

std::unique_ptr<Store> Store::Open(const std::string& path, std::string* error, Durability durability,
                                   OpenProblem* problem) {
    std::string why;
    bool damaged = false;
    if (problem) *problem = OpenProblem::kNone;
    auto fail = [&]() -> std::unique_ptr<Store> {
        if (error) *error = "cannot open the player store '" + path + "': " + why;
        if (problem) *problem = damaged ? OpenProblem::kDamaged : OpenProblem::kUnusable;
        return nullptr;
    };
    if (path.empty()) {
        why = "no path given";
        return fail();
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            why = "cannot create its folder: " + ec.message();
            return fail();
        }
    }

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    if (sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        why = impl->db ? sqlite3_errmsg(impl->db) : "out of memory";
        return fail();
    }
    sqlite3_db_config(impl->db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(impl->db, kBusyTimeoutMs);

    // Everything up to the switch to write-ahead logging only reads, so a
    // file that turns out not to be ours is left exactly as it was. Reading
    // the header is where a file that is not a database shows up.
    int64_t version = 0;
    if (!QueryOne(impl->db, "PRAGMA user_version", nullptr, &version, &why)) {
        damaged = IsCorruption(sqlite3_errcode(impl->db));
        return fail();
    }
    if (version > kSchemaVersion) {
        why = "it was written by a newer version of the game (format " + std::to_string(version) + ")";
        return fail();
    }
    if (version == 0) {
        int64_t tables = 0;
        if (!QueryOne(impl->db, "SELECT count(*) FROM sqlite_master", nullptr, &tables, &why)) return fail();
        if (tables > 0) {
            why = "it holds another program's data";
            return fail();
        }
    } else if (!impl->Sound(&why, &damaged) || !impl->Load(&why, &damaged)) {
        return fail();
    }

    // A file this process may not write reads normally; writing it is up to
    // the caller (SetMemoryOnly), never done silently.
    if (sqlite3_db_readonly(impl->db, "main") == 1) {
        impl->readOnly = true;
        return std::unique_ptr<Store>(new Store(std::move(impl)));
    }

    std::string mode;
    if (!QueryOne(impl->db, "PRAGMA journal_mode = WAL", &mode, nullptr, &why)) return fail();
    if (mode != "wal") {
        why = "write-ahead logging is unavailable (journal mode " + mode + ")";
        return fail();
    }
    const char* sync = durability == Durability::kPowerLoss ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
    if (!Exec(impl->db, sync, &why) || !Exec(impl->db, kLogSizeLimit, &why)) return fail();
    if (version == 0 && !Exec(impl->db, kCreateSchema, &why)) {
        std::string ignored;
        Exec(impl->db, "ROLLBACK", &ignored);
        return fail();
    }

    // Only a file that passed its check and that this process may write gets
    // the second connection: a damaged or read-only store is never written
    // to, by either.
    if (sqlite3_threadsafe() != 0) impl->checkpointer = std::make_unique<Checkpointer>(impl->path);
    sqlite3_wal_hook(impl->db, &Impl::OnCommit, impl.get());

    if (!impl->Prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &impl->upsert, &why) ||
        !impl->Prepare("DELETE FROM prefs WHERE key = ?1", &impl->removeOne, &why) ||
        !impl->Prepare("DELETE FROM prefs", &impl->removeAll, &why) ||
        !impl->Prepare("BEGIN", &impl->begin, &why) || !impl->Prepare("COMMIT", &impl->commit, &why) ||
        !impl->Prepare("ROLLBACK", &impl->rollback, &why)) {
        return fail();
    }
    return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::optional<int> Store::GetInt(std::string_view key) const {
    const Value* v = impl_->Find(key);
    if (!v) return std::nullopt;
    if (v->kind == Kind::kInt) return v->bits;
    std::optional<int> read = AsInt(*v);
    impl_->ReportKind(key, v->kind, "an int", read.has_value());
    return read;
}

std::optional<float> Store::GetFloat(std::string_view key) const {
    const Value* v = impl_->Find(key);
    if (!v) return std::nullopt;
    if (v->kind == Kind::kFloat) return std::bit_cast<float>(v->bits);
    std::optional<float> read = AsFloat(*v);
    impl_->ReportKind(key, v->kind, "a float", read.has_value());
    return read;
}

std::optional<std::string> Store::GetString(std::string_view key) const {
    const Value* v = impl_->Find(key);
    if (!v) return std::nullopt;
    if (v->kind == Kind::kString) return v->text;
    impl_->ReportKind(key, v->kind, "a string", false);
    return std::nullopt;
}

bool Store::SetInt(std::string_view key, int value) {
    return impl_->Write(key, {Kind::kInt, value, {}});
}

bool Store::SetFloat(std::string_view key, float value) {
    return impl_->Write(key, {Kind::kFloat, std::bit_cast<int32_t>(value), {}});
}

bool Store::SetString(std::string_view key, std::string_view value) {
    // Skip building a Value (and copying the text) when nothing changes.
    if (const Value* v = impl_->Find(key); v && v->kind == Kind::kString && v->text == value) return true;
    return impl_->Write(key, {Kind::kString, 0, std::string(value)});
}

std::optional<Store::Kind> Store::KindOf(std::string_view key) const {
    const Value* v = impl_->Find(key);
    return v ? std::optional<Kind>(v->kind) : std::nullopt;
}

bool Store::HasKey(std::string_view key) const {
    return impl_->Find(key) != nullptr;
}

bool Store::DeleteKey(std::string_view key) {
    Impl& s = *impl_;
    auto it = s.values.find(key);
    const bool onDisk = it != s.values.end() || s.unreadable.find(key) != s.unreadable.end();
    if (!onDisk) return true;
    if (!s.Writable(key, "delete")) return false;
    s.NoteBefore(key);
    if (s.memoryOnly) {
        if (it != s.values.end()) s.values.erase(it);
        s.ForgetUnreadable(key);
        return true;
    }
    sqlite3_bind_text(s.removeOne, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (!s.Run(s.removeOne, key, "delete")) return false;
    if (it != s.values.end()) s.values.erase(it);
    s.ForgetUnreadable(key);
    return true;
}

bool Store::DeleteAll() {
    Impl& s = *impl_;
    if (s.values.empty() && s.unreadable.empty()) return true;
    if (!s.Writable("*", "delete")) return false;
    if (s.depth > 0) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : s.values) keys.push_back(key);
        for (const auto& key : s.unreadable) keys.push_back(key);
        for (const auto& key : keys) s.NoteBefore(key);
    }
    if (!s.memoryOnly && !s.Run(s.removeAll, "*", "delete")) return false;
    s.values.clear();
    s.unreadable.clear();
    return true;
}

size_t Store::Count() const {
    return impl_->values.size();
}

const std::string& Store::Path() const {
    return impl_->path;
}

const std::string& Store::LastError() const {
    return impl_->lastError;
}

bool Store::ReadOnly() const { return impl_->readOnly; }

void Store::SetMemoryOnly() { impl_->memoryOnly = true; }

bool Store::InTransaction() const { return impl_->depth > 0; }

void Store::BeginTransaction() {
    Impl& s = *impl_;
    if (s.depth++ > 0 || s.memoryOnly || s.readOnly) return;
    s.failed = false;
    if (!s.Step(s.begin)) {
        s.failed = true;
        s.lastError = std::string("cannot start a transaction: ") + sqlite3_errmsg(s.db);
    }
}

bool Store::EndTransaction() {
    Impl& s = *impl_;
    if (s.depth == 0) {
        s.lastError = "no transaction is open";
        return false;
    }
    if (--s.depth > 0) return !s.failed;
    bool ok = !s.failed;
    if (!s.memoryOnly && !s.readOnly) {
        if (ok && !s.Step(s.commit)) {
            s.lastError = std::string("cannot commit: ") + sqlite3_errmsg(s.db);
            ok = false;
        }
        if (!ok) s.Step(s.rollback);
    }
    if (ok) s.undo.clear();
    else s.RestoreBefore();
    s.failed = false;
    return ok;
}

bool Store::Checkpoint() {
    Impl& s = *impl_;
    if (s.depth > 0 || s.memoryOnly || s.readOnly) return false;
    auto hold = s.HoldCheckpoints();
    return s.CheckpointNow();
}

void Store::SetBackupPath(std::string path) { impl_->backupPath = std::move(path); }

bool Store::Backup() {
    // Nothing to copy from a store that is not kept in its file.
    if (impl_->backupPath.empty() || impl_->memoryOnly || impl_->readOnly) return false;
    std::string error;
    if (Backup(impl_->backupPath, &error)) return true;
    log::Warning("store: no backup was taken: " + error);
    return false;
}

bool Store::Backup(const std::string& path, std::string* error) {
    Impl& s = *impl_;
    if (s.depth > 0) {
        *error = "a transaction is open";
        return false;
    }
    if (s.memoryOnly || s.readOnly) {
        *error = "the store is not saved to its file";
        return false;
    }
    // The copy is taken with the checkpoint thread held back: the log is
    // first moved into the file, then the file is copied page by page.
    auto hold = s.HoldCheckpoints();
    s.CheckpointNow();
    const std::string tmp = path + ".tmp";
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", s.db, "main");
        if (b) {
            sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
        }
        rc = sqlite3_errcode(dst);
    }
    if (rc != SQLITE_OK) *error = "cannot copy the store to " + tmp + ": " + (dst ? sqlite3_errmsg(dst) : "out of memory");
    // The copy is the last good one only if it checks out: pages damaged
    // since the store opened would otherwise replace a sound copy with theirs.
    if (rc == SQLITE_OK) {
        std::string result, why;
        if (!QueryOne(dst, "PRAGMA quick_check(1)", &result, nullptr, &why)) result = why;
        if (result != "ok") {
            *error = "the store's pages do not check out (" + result + "); the last good copy is kept";
            rc = SQLITE_CORRUPT;
        }
    }
    sqlite3_close(dst);
    if (rc != SQLITE_OK) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        *error = "cannot move the copy to " + path + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

StoreTransaction::StoreTransaction() : store_(CurrentStore()) {
    if (store_) store_->BeginTransaction();
}

StoreTransaction::~StoreTransaction() {
    // The store may have been replaced inside the scope (a restart): the old
    // one is gone with its transaction.
    if (!store_ || store_ != CurrentStore()) return;
    if (!store_->EndTransaction()) log::Error("store: a decision was not saved: " + store_->LastError());
}

namespace {
std::unique_ptr<Store>& CurrentSlot() {
    static std::unique_ptr<Store> current;
    return current;
}
}  // namespace

Store* CurrentStore() {
    return CurrentSlot().get();
}

void SetCurrentStore(std::unique_ptr<Store> store) {
    CurrentSlot() = std::move(store);
}

std::string DefaultDataDir() {
    std::filesystem::path base;
    // The XDG rules ask to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        base = home && *home ? std::filesystem::path(home) / ".local" / "share" : std::filesystem::path(".");
    }
    return (base / "showroom-rush").string();
}

std::string StorePathIn(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / kStoreFileName).string();
}

std::string BackupPathIn(const std::string& dataDir) {
    return StorePathIn(dataDir) + ".backup";
}

namespace {

// Moves a file (and its write-ahead log) to a name that says when it was
// found damaged; never over an existing file.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
    const std::string base = path + ".damaged-" + LocalStamp(std::time(nullptr), "%Y%m%d-%H%M%S");
    std::error_code ec;
    *aside = base;
    for (int n = 2; std::filesystem::exists(*aside, ec); ++n) *aside = base + "-" + std::to_string(n);
    std::filesystem::rename(path, *aside, ec);
    if (ec) {
        *error = "cannot move the damaged file " + path + " aside: " + ec.message();
        return false;
    }
    if (std::filesystem::exists(path + "-wal", ec)) std::filesystem::rename(path + "-wal", *aside + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    return true;
}

}  // namespace

PlayerStore OpenPlayerStore(const std::string& dataDir, Durability durability) {
    PlayerStore out;
    const std::string path = StorePathIn(dataDir);
    const std::string backup = BackupPathIn(dataDir);
    auto withBackup = [&](std::unique_ptr<Store> store) {
        if (!store->ReadOnly()) {
            store->SetBackupPath(backup);
            store->Backup();
        }
        out.store = std::move(store);
    };

    OpenProblem problem = OpenProblem::kNone;
    std::string why;
    if (auto store = Store::Open(path, &why, durability, &problem)) {
        withBackup(std::move(store));
        return out;
    }
    if (problem != OpenProblem::kDamaged) {
        out.error = why;
        return out;
    }

    std::string aside;
    if (!MoveAside(path, &aside, &out.error)) return out;
    std::string notice = "the saved progress in " + path + " is damaged; it was moved to " + aside;

    std::error_code ec;
    struct stat st{};
    if (stat(backup.c_str(), &st) == 0) {
        std::filesystem::copy_file(backup, path, std::filesystem::copy_options::overwrite_existing, ec);
        std::string backupWhy;
        if (!ec) {
            if (auto store = Store::Open(path, &backupWhy, durability)) {
                notice += " and the last good copy, from " + LocalStamp(st.st_mtime, "%Y-%m-%d %H:%M") +
                          ", was restored";
                out.notices.push_back(notice);
                withBackup(std::move(store));
                return out;
            }
        }
        // The copy is no good either: drop the copy of it, move the backup
        // file aside as well (the new player's first copy would overwrite
        // it) and start anew.
        std::filesystem::remove(path, ec);
        std::filesystem::remove(path + "-wal", ec);
        std::filesystem::remove(path + "-shm", ec);
        std::string copyAside, copyError;
        notice += MoveAside(backup, &copyAside, &copyError)
                      ? "; its last copy is damaged too (moved to " + copyAside + "), so a new player starts"
                      : "; its last copy is damaged too, so a new player starts";
    } else {
        notice += "; there is no earlier copy, so a new player starts";
    }
    out.notices.push_back(notice);
    if (auto store = Store::Open(path, &why, durability)) {
        withBackup(std::move(store));
    } else {
        out.error = why;
    }
    return out;
}

bool DataDirLock::Acquire(const std::string& dataDir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const int fd = open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot use the data folder " + dataDir + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        close(fd);
        *error = e == EWOULDBLOCK ? "another copy of the game is using the data folder " + dataDir +
                                        "; close it first, or give this one its own --data-dir"
                                  : "cannot lock the data folder " + dataDir + ": " + std::strerror(e);
        return false;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
    return true;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace eng
