#include "platform/store.h"

#include "platform/log.h"

#include <sqlite3.h>
#include <pwd.h>
#include <unistd.h>

#include <bit>
#include <condition_variable>
#include <cstdint>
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
            if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        lock.unlock();
        sqlite3_close(db);
    }

    const std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stop_ = false;
    std::thread thread_;
};

enum class Kind : int64_t { kInt = 0, kFloat = 1, kString = 2 };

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

    ~Impl() {
        checkpointer.reset();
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

    // Steps a bound statement and resets it for the next use.
    bool Run(sqlite3_stmt* st, std::string_view key, const char* what) {
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) lastError = std::string("cannot ") + what + " '" + std::string(key) + "': " + sqlite3_errmsg(db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE;
    }

    bool Write(std::string_view key, Value value) {
        auto it = values.find(key);
        if (it != values.end() && it->second == value) return true;  // nothing to write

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

        if (it != values.end()) {
            it->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
        ForgetUnreadable(key);
        return true;
    }

    bool Load(std::string* why) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
            *why = sqlite3_errmsg(db);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string key = ColumnBytes(st, 0);
            Value value;
            if (DecodeRow(st, &value)) {
                values.emplace(std::move(key), std::move(value));
            } else {
                log::Warning("store " + path + ": the value of '" + key +
                             "' is unreadable; it reads as missing until it is written again");
                unreadable.insert(std::move(key));
            }
        }
        if (rc != SQLITE_DONE) *why = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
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

    bool Prepare(const char* sql, sqlite3_stmt** st, std::string* why) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK) return true;
        *why = sqlite3_errmsg(db);
        return false;
    }
};

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::~Store() = default;

std::unique_ptr<Store> Store::Open(const std::string& path, std::string* error, Durability durability) {
    std::string why;
    auto fail = [&]() -> std::unique_ptr<Store> {
        if (error) *error = "cannot open the player store '" + path + "': " + why;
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
    if (!QueryOne(impl->db, "PRAGMA user_version", nullptr, &version, &why)) return fail();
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
    } else if (!impl->Load(&why)) {
        return fail();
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

    if (sqlite3_threadsafe() != 0) impl->checkpointer = std::make_unique<Checkpointer>(impl->path);
    sqlite3_wal_hook(impl->db, &Impl::OnCommit, impl.get());

    if (!impl->Prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &impl->upsert, &why) ||
        !impl->Prepare("DELETE FROM prefs WHERE key = ?1", &impl->removeOne, &why) ||
        !impl->Prepare("DELETE FROM prefs", &impl->removeAll, &why)) {
        return fail();
    }
    return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::optional<int> Store::GetInt(std::string_view key) const {
    const Value* v = impl_->Find(key);
    if (!v || v->kind != Kind::kInt) return std::nullopt;
    return v->bits;
}

std::optional<float> Store::GetFloat(std::string_view key) const {
    const Value* v = impl_->Find(key);
    if (!v || v->kind != Kind::kFloat) return std::nullopt;
    return std::bit_cast<float>(v->bits);
}

std::optional<std::string> Store::GetString(std::string_view key) const {
    const Value* v = impl_->Find(key);
    if (!v || v->kind != Kind::kString) return std::nullopt;
    return v->text;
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

bool Store::HasKey(std::string_view key) const {
    return impl_->Find(key) != nullptr;
}

bool Store::DeleteKey(std::string_view key) {
    Impl& s = *impl_;
    auto it = s.values.find(key);
    const bool onDisk = it != s.values.end() || s.unreadable.find(key) != s.unreadable.end();
    if (!onDisk) return true;
    sqlite3_bind_text(s.removeOne, 1, TextPtr(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (!s.Run(s.removeOne, key, "delete")) return false;
    if (it != s.values.end()) s.values.erase(it);
    s.ForgetUnreadable(key);
    return true;
}

bool Store::DeleteAll() {
    Impl& s = *impl_;
    if (s.values.empty() && s.unreadable.empty()) return true;
    if (!s.Run(s.removeAll, "*", "delete")) return false;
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

}  // namespace eng
