#pragma once
// Persistent key-value store: typed int, float and string values under string
// keys, kept in one SQLite database in the player's data folder.
//
// Every write is committed when it is made, so a crash loses at most the write
// in flight and never leaves a half-written store behind. Writes made inside a
// StoreTransaction are committed together when its scope ends, or not at all:
// the game wraps each player decision in one, so a decision that changes
// several keys is never saved in halves.
//
// A file is checked with SQLite's integrity check when it opens; a file that
// fails it is reported as damaged and never written. OpenPlayerStore moves a
// damaged file aside and restores the last good copy, which Backup() keeps. The whole table is
// read into memory when the store opens: reads never touch the disk, and a
// write of the value already stored is skipped without any I/O, so game code
// may save on every change without caring how often that is.
//
// One store belongs to one thread (the game thread) and assumes it is the only
// writer of its file while open. The copying of its write-ahead log back into
// the file (a checkpoint, which waits for the disk) runs on a thread of the
// store's own, so no write stalls on it.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// How much a committed write survives.
enum class Durability {
    // The game process being killed loses nothing committed. A power cut or
    // an OS crash may roll back the last few writes, never corrupting the
    // file. Costs no disk flush per write.
    kAppCrash,
    // Also survives a power cut: each write waits for the disk to flush.
    kPowerLoss,
};

// Why Store::Open gave no store.
enum class OpenProblem {
    kNone,
    // The file is not ours to touch: another program's data, a newer format,
    // a folder, a path that cannot be opened.
    kUnusable,
    // The file is a damaged player store: not a database any more, or it
    // fails the integrity check, or it holds one key twice.
    kDamaged,
};

class Store {
public:
    // Opens the store at `path`, creating it and its parent folders when
    // missing. Returns null and sets `*error` (when given) to a readable
    // reason when the file cannot be used, for example when it is not a
    // database; such a file is left untouched.
    // A file that opens but cannot be written (no write permission) gives a
    // store whose ReadOnly() is true: it reads normally, and its writes fail
    // until SetMemoryOnly() lets them stay in memory.
    static std::unique_ptr<Store> Open(const std::string& path, std::string* error,
                                       Durability durability = Durability::kAppCrash,
                                       OpenProblem* problem = nullptr);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Typed reads. A value stored as another kind is read where that is
    // unambiguous (a whole float as an int, an int as a float, a number stored
    // as text) and logged once per key and kind read; otherwise it reads as
    // missing, also logged once.
    std::optional<int> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;

    // Typed writes, each committed on its own. A key may change type. Returns
    // false when the write could not be committed; the previous value then
    // stays, in memory and on disk, and LastError() tells why.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // Nested scopes join the outermost one; see StoreTransaction.
    void BeginTransaction();
    // Ends one scope. The outermost commits every write made inside it
    // together; when that fails, or when a write inside failed, nothing of it
    // is saved, memory returns to the values before the scope, and false is
    // returned (LastError() tells why).
    bool EndTransaction();
    bool InTransaction() const;

    // Copies the whole store into `path` (SQLite's online backup, written to a
    // temporary file and renamed into place, so an interrupted copy never
    // replaces a good one), after moving the write-ahead log into the file.
    // Cheap for the game's small store; meant for quiet moments such as a
    // level end. Without a path, the one set by SetBackupPath (nothing, and
    // false, when none is set or the store is not kept in its file).
    bool Backup(const std::string& path, std::string* error);
    bool Backup();
    void SetBackupPath(std::string path);
    // Moves the write-ahead log into the database file. The store does this
    // itself only when the log grows large, so that no write of a level pays
    // for it; call it between levels.
    bool Checkpoint();

    // The file cannot be written by this process.
    bool ReadOnly() const;
    // Writes of a read-only store stay in memory (the player chose to play
    // without saving) instead of failing.
    void SetMemoryOnly();

    bool HasKey(std::string_view key) const;
    // The kind a key is stored as, without any reading across kinds.
    enum class Kind { kInt = 0, kFloat = 1, kString = 2 };  // also the file's `kind` column
    std::optional<Kind> KindOf(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    size_t Count() const;

    const std::string& Path() const;
    // Reason of the last failed write, empty while none failed.
    const std::string& LastError() const;

private:
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Scope of one decision: every write made while it lives is committed
// together when it ends. One line at the top of the code that carries out a
// decision: `eng::StoreTransaction decision;`. Works on the current store
// (nothing happens while none is open); nested scopes join the outer one.
class StoreTransaction {
public:
    StoreTransaction();
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

private:
    Store* store_;
};

// The store the game reads and writes, owned by the process. Null until the
// app opens one; setting a new one closes the previous.
Store* CurrentStore();
void SetCurrentStore(std::unique_ptr<Store> store);

// Where the player's data lives when no folder is given on the command line:
// $XDG_DATA_HOME/showroom-rush, else ~/.local/share/showroom-rush.
std::string DefaultDataDir();

inline constexpr std::string_view kStoreFileName = "player.db";

// The store file inside a data folder.
std::string StorePathIn(const std::string& dataDir);
// The last good copy of the store file inside a data folder.
std::string BackupPathIn(const std::string& dataDir);

// Opens the player's store in a data folder, recovering a damaged one:
// the damaged file is moved aside under a dated name (never written, never
// deleted), then the last good copy is restored when it passes the integrity
// check, and otherwise a new, empty store is started. Each step taken is one
// line in `notices`, meant for the player. A sound store is backed up at
// once, so the copy is always the last store that opened sound.
struct PlayerStore {
    std::unique_ptr<Store> store;  // null when no store could be opened
    std::string error;             // why, when null
    std::vector<std::string> notices;
};
PlayerStore OpenPlayerStore(const std::string& dataDir, Durability durability = Durability::kAppCrash);

// Holds the lock on a data folder while the game uses it, so that a second
// copy of the game on the same folder refuses to start. The lock is the
// kernel's (flock on the folder itself): it dies with the process, so a
// killed game leaves nothing stale behind.
class DataDirLock {
public:
    // False, with a reason, when another process holds the folder or it
    // cannot be locked; creates the folder when missing.
    bool Acquire(const std::string& dataDir, std::string* error);
    ~DataDirLock();
    DataDirLock() = default;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace eng
