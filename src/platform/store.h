#pragma once
// Persistent key-value store: typed int, float and string values under string
// keys, kept in one SQLite database in the player's data folder.
//
// Every write is committed when it is made, so a crash loses at most the write
// in flight and never leaves a half-written store behind. The whole table is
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

class Store {
public:
    // Opens the store at `path`, creating it and its parent folders when
    // missing. Returns null and sets `*error` (when given) to a readable
    // reason when the file cannot be used, for example when it is not a
    // database; such a file is left untouched.
    static std::unique_ptr<Store> Open(const std::string& path, std::string* error,
                                       Durability durability = Durability::kAppCrash);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Typed reads. A key holding a value of another type reads as missing
    // for that getter.
    std::optional<int> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;

    // Typed writes, each committed on its own. A key may change type. Returns
    // false when the write could not be committed; the previous value then
    // stays, in memory and on disk, and LastError() tells why.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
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

}  // namespace eng
