#include "platform/store.h"
#include "platform/log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using eng::Store;

namespace {

using test::TempDir;

std::unique_ptr<Store> MustOpen(const fs::path& path, eng::Durability d = eng::Durability::kAppCrash) {
    std::string error;
    auto store = Store::Open(path.string(), &error, d);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on the file behind the store's back, as a damaged or edited file would look.
void RawSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
}

// The first column of the first row, as text.
std::string RawQuery(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.string().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    std::string result = "(error)";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return result;
}

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// ---- typed values ---------------------------------------------------------------

TEST(StoreValues, RoundTripExactlyAndSurviveReopen) {
    TempDir dir;
    const fs::path path = dir.path() / "nested" / "folders" / "player.db";  // created on open
    const std::vector<int> ints = {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const std::vector<float> floats = {0.0f, -0.0f, 0.1f, -3.5e-42f /* denormal */,
                                       std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity(),
                                       std::bit_cast<float>(0x7fc01234u) /* NaN with a payload */};
    const std::vector<std::string> strings = {"", "-1;-1;-1;-1;-1", std::string("nul\0inside", 10),
                                              "caf\xc3\xa9 \xe2\x82\xac", std::string(100000, 'x')};
    auto check = [&](const Store& s) {
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s.GetInt("i" + std::to_string(i)), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) {
            const auto f = s.GetFloat("f" + std::to_string(i));
            ASSERT_TRUE(f.has_value());
            EXPECT_EQ(Bits(*f), Bits(floats[i])) << "float " << i;
        }
        for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(s.GetString("s" + std::to_string(i)), strings[i]);
        // A key that changed type holds only its latest type.
        EXPECT_EQ(s.GetString("changes"), "now text");
        EXPECT_EQ(s.GetInt("changes"), std::nullopt);
        EXPECT_EQ(s.Count(), ints.size() + floats.size() + strings.size() + 1);
    };
    {
        auto s = MustOpen(path);
        for (size_t i = 0; i < ints.size(); ++i) ASSERT_TRUE(s->SetInt("i" + std::to_string(i), ints[i]));
        for (size_t i = 0; i < floats.size(); ++i) ASSERT_TRUE(s->SetFloat("f" + std::to_string(i), floats[i]));
        for (size_t i = 0; i < strings.size(); ++i) ASSERT_TRUE(s->SetString("s" + std::to_string(i), strings[i]));
        ASSERT_TRUE(s->SetInt("changes", 5));
        ASSERT_TRUE(s->SetString("changes", "now text"));
        check(*s);
    }
    auto reopened = MustOpen(path);
    check(*reopened);
}

// A value stored as another kind than the one read: an unambiguous number is
// read (a whole float as an int, an int as a float, a number written as
// text), anything else reads as missing; either way the key is reported
// once, and the stored value is left as it is.
TEST(StoreValues, OtherKindsAreReadWhereUnambiguousAndReported) {
    struct Case {
        const char* what;
        std::function<void(Store&)> store;  // stores the value under "k"
        std::optional<int> asInt;
        std::optional<float> asFloat;
        bool asString;  // GetString gives the stored text
    };
    const Case cases[] = {
        {"int", [](Store& s) { s.SetInt("k", -7); }, -7, -7.0f, false},
        {"whole float", [](Store& s) { s.SetFloat("k", 5000.0f); }, 5000, 5000.0f, false},
        {"fractional float", [](Store& s) { s.SetFloat("k", 2.5f); }, std::nullopt, 2.5f, false},
        {"float beyond int", [](Store& s) { s.SetFloat("k", 1e12f); }, std::nullopt, 1e12f, false},
        {"NaN float", [](Store& s) { s.SetFloat("k", NAN); }, std::nullopt, NAN, false},
        {"whole number as text", [](Store& s) { s.SetString("k", "5000"); }, 5000, 5000.0f, true},
        {"decimal as text", [](Store& s) { s.SetString("k", "13.5"); }, std::nullopt, 13.5f, true},
        {"word", [](Store& s) { s.SetString("k", "five"); }, std::nullopt, std::nullopt, true},
        {"number and more", [](Store& s) { s.SetString("k", "5 cars"); }, std::nullopt, std::nullopt, true},
        {"empty text", [](Store& s) { s.SetString("k", ""); }, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto s = MustOpen(dir.path() / "player.db");
        c.store(*s);
        const auto kind = s->KindOf("k");
        std::vector<std::string> warnings;
        auto old = eng::log::SetSink([&](eng::log::Level, std::string_view m) { warnings.emplace_back(m); });
        for (int twice = 0; twice < 2; ++twice) {
            const auto i = s->GetInt("k");
            const auto f = s->GetFloat("k");
            EXPECT_EQ(i, c.asInt);
            if (c.asFloat && std::isnan(*c.asFloat)) EXPECT_TRUE(f && std::isnan(*f));
            else EXPECT_EQ(f, c.asFloat);
            EXPECT_EQ(s->GetString("k").has_value(), c.asString);
        }
        eng::log::SetSink(old);
        // One report per key and kind read, however often it is read.
        const size_t otherKinds = 2;
        EXPECT_EQ(warnings.size(), otherKinds);
        for (const auto& w : warnings) EXPECT_NE(w.find("'k'"), std::string::npos) << w;
        EXPECT_EQ(s->KindOf("k"), kind) << "reading changed nothing";
        EXPECT_TRUE(s->HasKey("k"));
    }
    TempDir dir;
    auto s = MustOpen(dir.path() / "player.db");
    EXPECT_FALSE(s->HasKey("nothing"));
    EXPECT_EQ(s->GetInt("nothing"), std::nullopt);
    EXPECT_EQ(s->KindOf("nothing"), std::nullopt);
}

TEST(StoreValues, DeletesPersist) {
    TempDir dir;
    const fs::path path = dir.path() / "player.db";
    {
        auto s = MustOpen(path);
        s->SetInt("a", 1);
        s->SetInt("b", 2);
        s->SetString("c", "3");
        ASSERT_TRUE(s->DeleteKey("b"));
        ASSERT_TRUE(s->DeleteKey("never there"));
        EXPECT_FALSE(s->HasKey("b"));
    }
    {
        auto s = MustOpen(path);
        EXPECT_EQ(s->Count(), 2u);
        EXPECT_EQ(s->GetInt("a"), 1);
        EXPECT_FALSE(s->HasKey("b"));
        ASSERT_TRUE(s->DeleteAll());
        EXPECT_EQ(s->Count(), 0u);
        EXPECT_FALSE(s->HasKey("c"));
    }
    EXPECT_EQ(MustOpen(path)->Count(), 0u);
}

// ---- a write of the stored value costs nothing -------------------------------------

// Whatever SQLite commits lands in the database or its write-ahead log, so
// both files unchanged means nothing was written.
TEST(StoreWrites, UnchangedValueWritesNothingAndAnyRealChangeIsWritten) {
    using Write = std::function<bool(Store&, const std::string&)>;
    auto setInt = [](int v) -> Write { return [v](Store& s, const std::string& k) { return s.SetInt(k, v); }; };
    auto setFloat = [](float v) -> Write { return [v](Store& s, const std::string& k) { return s.SetFloat(k, v); }; };
    auto setString = [](std::string v) -> Write {
        return [v](Store& s, const std::string& k) { return s.SetString(k, v); };
    };
    const float nan = std::bit_cast<float>(0x7fc00001u);
    struct Case {
        const char* name;
        Write first, second;
        bool writes;
    };
    const Case cases[] = {
        {"same int", setInt(5), setInt(5), false},
        {"same float", setFloat(1.5f), setFloat(1.5f), false},
        {"same NaN", setFloat(nan), setFloat(nan), false},
        {"same string", setString("abc"), setString("abc"), false},
        {"same empty string", setString(""), setString(""), false},
        {"other int", setInt(5), setInt(6), true},
        {"zero to negative zero", setFloat(0.0f), setFloat(-0.0f), true},
        {"other NaN payload", setFloat(nan), setFloat(std::bit_cast<float>(0x7fc00002u)), true},
        {"int to float of same number", setInt(1), setFloat(1.0f), true},
        {"zero to empty string", setInt(0), setString(""), true},
        {"other string", setString("abc"), setString("abd"), true},
    };

    TempDir dir;
    const fs::path path = dir.path() / "player.db";
    auto s = MustOpen(path);
    for (int i = 0; i < 200; ++i) s->SetInt("filler" + std::to_string(i), i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = c.name;
        ASSERT_TRUE(c.first(*s, key));
        const std::string before = ReadFile(path) + ReadFile(path.string() + "-wal");
        ASSERT_TRUE(c.second(*s, key));
        const std::string after = ReadFile(path) + ReadFile(path.string() + "-wal");
        EXPECT_EQ(after != before, c.writes);
    }
    // The changed values are the ones read back, here and after reopening.
    s.reset();
    s = MustOpen(path);
    EXPECT_EQ(Bits(*s->GetFloat("zero to negative zero")), Bits(-0.0f));
    EXPECT_EQ(Bits(*s->GetFloat("other NaN payload")), 0x7fc00002u);
    EXPECT_EQ(s->GetFloat("int to float of same number"), 1.0f);
    EXPECT_EQ(s->GetString("zero to empty string"), "");
}

// ---- the write-ahead log is copied back off the writer's thread ----------------------

// A burst of writes long enough for a few checkpoints, yet far below the log
// length at which the writer would make one itself: the database file takes
// the data while the store stays open, and the last value of every key reads
// back after reopening.
TEST(StoreCheckpoints, ABurstOfWritesReachesTheDatabaseFileAndSurvivesReopen) {
    TempDir dir;
    const fs::path path = dir.path() / "player.db";
    auto s = MustOpen(path);
    constexpr int kKeys = 300, kWrites = 900;  // about 3,300 log pages
    const std::string filler(3000, 'x');
    for (int i = 0; i < kWrites; ++i)
        ASSERT_TRUE(s->SetString("k" + std::to_string(i % kKeys), filler + std::to_string(i)));
    const auto copied = [&] { return fs::file_size(path) >= static_cast<uintmax_t>(kKeys) * filler.size(); };
    for (int i = 0; i < 1000 && !copied(); ++i) usleep(10'000);
    EXPECT_TRUE(copied()) << "the database file holds " << fs::file_size(path) << " bytes";

    s.reset();
    s = MustOpen(path);
    ASSERT_EQ(s->Count(), static_cast<size_t>(kKeys));
    for (int k = 0; k < kKeys; ++k)
        EXPECT_EQ(s->GetString("k" + std::to_string(k)), filler + std::to_string(kWrites - kKeys + k));
}

// ---- failures ------------------------------------------------------------------------

TEST(StoreFailures, FailedWriteKeepsThePreviousValue) {
    TempDir dir;
    const fs::path path = dir.path() / "player.db";
    auto s = MustOpen(path);
    ASSERT_TRUE(s->SetInt("money", 1));

    // Another connection holding the write lock makes our write fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(s->SetInt("money", 2));
    EXPECT_NE(s->LastError().find("money"), std::string::npos) << s->LastError();
    EXPECT_FALSE(s->SetString("new", "x"));
    EXPECT_EQ(s->GetInt("money"), 1);
    EXPECT_FALSE(s->HasKey("new"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Retrying the same value is a real write, not skipped as unchanged.
    EXPECT_TRUE(s->SetInt("money", 2));
    s.reset();
    EXPECT_EQ(MustOpen(path)->GetInt("money"), 2);
}

TEST(StoreFailures, UnusableFileGivesAnErrorAndStaysUntouched) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    auto realStore = [](const fs::path& p) {
        auto s = MustOpen(p);
        for (int i = 0; i < 300; ++i) s->SetString("car" + std::to_string(i), std::string(200, 'a' + i % 26));
    };
    const Case cases[] = {
        {"text file", [](const fs::path& p) { WriteFile(p, "GlobalMoney=100\nCurrentLevel=3\n"); },
         "not a database"},
        {"random bytes",
         [](const fs::path& p) {
             std::mt19937 rng(7);
             std::string bytes(16384, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             WriteFile(p, bytes);
         },
         "not a database"},
        {"damaged pages",
         [&](const fs::path& p) {
             realStore(p);
             std::string bytes = ReadFile(p);
             for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
             WriteFile(p, bytes);
         },
         "malformed"},
        {"newer format",
         [&](const fs::path& p) {
             realStore(p);
             RawSql(p, "PRAGMA user_version = 2");
         },
         "newer version"},
        {"other program's database",
         [](const fs::path& p) { RawSql(p, "CREATE TABLE settings(name TEXT); INSERT INTO settings VALUES('x');"); },
         "another program"},
        {"other table under our name",
         [](const fs::path& p) { RawSql(p, "CREATE TABLE prefs(name TEXT); PRAGMA user_version = 1;"); },
         "no such column"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "unable to open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir.path() / "player.db";
        c.make(path);
        const std::string before = fs::is_regular_file(path) ? ReadFile(path) : "";

        std::string error;
        EXPECT_EQ(Store::Open(path.string(), &error), nullptr);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        if (fs::is_regular_file(path)) {
            EXPECT_TRUE(ReadFile(path) == before) << "the file was changed";
        }
    }
}

TEST(StoreFailures, FolderThatCannotBeCreatedGivesAnError) {
    TempDir dir;
    WriteFile(dir.path() / "file", "x");
    std::string error;
    EXPECT_EQ(Store::Open((dir.path() / "file" / "sub" / "player.db").string(), &error), nullptr);
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

// Rows that do not hold what their kind says (an edited file) read as missing,
// leave the rest readable, and are not thrown away on open.
TEST(StoreFailures, UnreadableRowsReadAsMissingAndAreKept) {
    TempDir dir;
    const fs::path path = dir.path() / "player.db";
    MustOpen(path)->SetInt("good", 7);
    RawSql(path,
           "INSERT INTO prefs VALUES('unknown kind', 9, 1);"
           "INSERT INTO prefs VALUES('int as text', 0, 'x');"
           "INSERT INTO prefs VALUES('int too big', 0, 1099511627776);"
           "INSERT INTO prefs VALUES('float as real', 1, 1.5);"
           "INSERT INTO prefs VALUES('string as int', 2, 5);");
    const char* broken[] = {"unknown kind", "int as text", "int too big", "float as real", "string as int"};
    {
        auto s = MustOpen(path);
        EXPECT_EQ(s->GetInt("good"), 7);
        EXPECT_EQ(s->Count(), 1u);
        for (const char* key : broken) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(s->HasKey(key));
            EXPECT_EQ(s->GetInt(key), std::nullopt);
            EXPECT_EQ(s->GetFloat(key), std::nullopt);
            EXPECT_EQ(s->GetString(key), std::nullopt);
        }
    }
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"), "6");

    auto s = MustOpen(path);
    ASSERT_TRUE(s->SetInt("int as text", 3));  // overwriting makes it readable
    ASSERT_TRUE(s->DeleteKey("unknown kind"));
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"), "5");
    ASSERT_TRUE(s->DeleteAll());  // clears unreadable rows too
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"), "0");
}

// ---- transactions ------------------------------------------------------------------------

// Writes inside a scope reach the file together when the outermost scope
// ends; when any of them fails, none does, later ones are refused, and
// memory is back to what it held before the scope.
TEST(StoreTransactions, AllWritesOfAScopeAreSavedTogetherOrNotAtAll) {
    struct Case {
        const char* what;
        // Done to the file before the scope: makes one of its writes fail.
        const char* sql;
        bool lockedByAnother;  // another connection holds the write lock during the first write
        int failsFrom;         // the first of the scope's four writes that fails
    };
    const Case cases[] = {
        {"clean", nullptr, false, 4},
        {"the first write blocked", nullptr, true, 0},
        {"the third write refused",
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Level' BEGIN SELECT RAISE(ABORT, 'no'); END;",
         false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool saved = c.failsFrom == 4;
        TempDir dir;
        const fs::path path = dir.path() / "player.db";
        {
            auto s = MustOpen(path);
            ASSERT_TRUE(s->SetFloat("NetWorth", 100));
            ASSERT_TRUE(s->SetString("CarList", "a"));
            ASSERT_TRUE(s->SetInt("Old", 1));
        }
        if (c.sql) RawSql(path, c.sql);
        auto s = MustOpen(path);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.string().c_str(), &other), SQLITE_OK);
        if (c.lockedByAnother) {
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }

        s->BeginTransaction();
        s->BeginTransaction();  // a nested scope joins the outer one
        EXPECT_EQ(s->SetFloat("NetWorth", 200), c.failsFrom > 0);
        EXPECT_EQ(s->EndTransaction(), c.failsFrom > 0) << "the inner end reports the scope so far";
        if (c.lockedByAnother) sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'NetWorth'"), std::to_string(Bits(100)))
            << "nothing reaches the file before the outermost scope ends";
        EXPECT_EQ(s->SetString("CarList", "ab"), c.failsFrom > 1);
        EXPECT_EQ(s->SetInt("Level", 2), c.failsFrom > 2);
        EXPECT_EQ(s->DeleteKey("Old"), c.failsFrom > 3) << "a failed write spoils the rest of the scope";
        EXPECT_EQ(s->EndTransaction(), saved) << s->LastError();
        EXPECT_FALSE(s->InTransaction());
        auto check = [&](const Store& r) {
            EXPECT_EQ(r.GetFloat("NetWorth"), saved ? 200.0f : 100.0f);
            EXPECT_EQ(r.GetString("CarList"), saved ? "ab" : "a");
            EXPECT_EQ(r.GetInt("Level"), saved ? std::optional<int>(2) : std::nullopt);
            EXPECT_EQ(r.HasKey("Old"), !saved);
        };
        check(*s);
        sqlite3_close(other);
        // The store takes writes again after a failed scope.
        if (!c.sql) {
            EXPECT_TRUE(s->SetInt("After", 1));
        }
        s.reset();
        check(*MustOpen(path));
    }
}

// The game's one-line scope works on the current store and does nothing
// without one.
TEST(StoreTransactions, TheScopeCommitsOnTheCurrentStoreWhenItEnds) {
    TempDir dir;
    const fs::path path = dir.path() / "player.db";
    { eng::StoreTransaction nothingOpen; }
    eng::SetCurrentStore(MustOpen(path));
    {
        eng::StoreTransaction decision;
        eng::CurrentStore()->SetInt("a", 1);
        eng::CurrentStore()->SetInt("b", 2);
        EXPECT_TRUE(eng::CurrentStore()->InTransaction());
        EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"), "0");
    }
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"), "2");
    eng::SetCurrentStore(nullptr);
}

// ---- crash safety ----------------------------------------------------------------------

// A writer that keeps changing kKeys keys of all three types. Write n goes to
// key n % kKeys with a value derived from n, so the store's whole content
// after any number of writes is known.
constexpr int kKeys = 90;

std::string KeyOf(int64_t n) { return "key" + std::to_string(n % kKeys); }

// Strings of up to 24 KB spread one write over several pages, widening the
// moments at which a kill lands in the middle of a commit.
std::string TextOf(int64_t n) {
    return std::string(static_cast<size_t>(n % 49) * 500, char('a' + n % 26)) + std::to_string(n);
}

bool WriteStep(Store& s, int64_t n) {
    switch (n % kKeys % 3) {
        case 0: return s.SetInt(KeyOf(n), static_cast<int>(n * 7 + 1));
        case 1: return s.SetFloat(KeyOf(n), static_cast<float>(n) * 0.5f + 0.25f);
        default: return s.SetString(KeyOf(n), TextOf(n));
    }
}

// A stored value by type: int, float bit pattern, or string.
using Content = std::map<std::string, std::variant<int, uint32_t, std::string>>;

// The content of a store that took writes 0 … last (none when last < 0).
Content Expected(int64_t last) {
    Content m;
    for (int64_t n = std::max<int64_t>(0, last - kKeys + 1); n <= last; ++n) {
        switch (n % kKeys % 3) {
            case 0: m[KeyOf(n)] = static_cast<int>(n * 7 + 1); break;
            case 1: m[KeyOf(n)] = Bits(static_cast<float>(n) * 0.5f + 0.25f); break;
            default: m[KeyOf(n)] = TextOf(n); break;
        }
    }
    return m;
}

Content Snapshot(const Store& s) {
    Content m;
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = KeyOf(k);
        switch (s.KindOf(key).value_or(Store::Kind::kString)) {
            case Store::Kind::kInt: m[key] = *s.GetInt(key); break;
            case Store::Kind::kFloat: m[key] = Bits(*s.GetFloat(key)); break;
            case Store::Kind::kString:
                if (auto t = s.GetString(key)) m[key] = *t;
                break;
        }
    }
    EXPECT_EQ(s.Count(), m.size());
    return m;
}

// The writer process: applies writes 0, 1, 2 … and reports each one through
// `reports` once SetX has returned, i.e. once it is committed. It moves the
// log into the file every 40 writes, as the game does between levels.
[[noreturn]] void WriterMain(const fs::path& path, eng::Durability durability, int reports) {
    auto s = Store::Open(path.string(), nullptr, durability);
    if (!s) _exit(2);
    for (int64_t n = 0;; ++n) {
        if (!WriteStep(*s, n)) _exit(3);
        if (write(reports, &n, sizeof n) != sizeof n) _exit(4);
        if (n % 40 == 39) s->Checkpoint();
    }
}

// Ends the process right after its n-th write to a file through SQLite, as a
// kill landing exactly there would. Hooks the calls SQLite's file layer
// makes, so every write of a commit or a checkpoint can be a crash point.
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using WriteFn = ssize_t (*)(int, const void*, size_t);
PwriteFn gRealPwrite = nullptr;
WriteFn gRealWrite = nullptr;
long gWritesBeforeDeath = 0;

void CountWrite() {
    if (--gWritesBeforeDeath == 0) _exit(9);
}
ssize_t DyingPwrite(int fd, const void* buf, size_t n, off_t at) {
    const ssize_t r = gRealPwrite(fd, buf, n, at);
    CountWrite();
    return r;
}
ssize_t DyingWrite(int fd, const void* buf, size_t n) {
    const ssize_t r = gRealWrite(fd, buf, n);
    CountWrite();
    return r;
}
void DieAfterFileWrites(long n) {
    gWritesBeforeDeath = n;
    sqlite3_initialize();
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    gRealPwrite = reinterpret_cast<PwriteFn>(vfs->xGetSystemCall(vfs, "pwrite64"));
    gRealWrite = reinterpret_cast<WriteFn>(vfs->xGetSystemCall(vfs, "write"));
    vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(DyingPwrite));
    vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(DyingWrite));
}

struct CrashRun {
    int64_t lastReported = -1;  // -1: no write was reported
    int status = 0;
};

// Runs a writer until it dies after `fileWrites` file writes, or, when that
// is 0, until it has reported `killAfter` and then `extraMicros` more, when
// it gets SIGKILL.
CrashRun RunWriter(const fs::path& path, eng::Durability durability, long fileWrites, int64_t killAfter,
                   int extraMicros) {
    CrashRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (fileWrites > 0) DieAfterFileWrites(fileWrites);
        WriterMain(path, durability, fds[1]);
    }
    close(fds[1]);
    int64_t n;
    if (fileWrites == 0) {
        while (run.lastReported < killAfter && read(fds[0], &n, sizeof n) == sizeof n) run.lastReported = n;
        usleep(static_cast<useconds_t>(extraMicros));
        kill(pid, SIGKILL);
    }
    while (read(fds[0], &n, sizeof n) == sizeof n) run.lastReported = n;  // up to its death
    close(fds[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

// The store must open, pass SQLite's own consistency check, and hold exactly
// what the writer had reported, or that plus the one write in flight when it
// died.
void ExpectRecovered(const fs::path& path, int64_t last) {
    std::string error;
    auto s = Store::Open(path.string(), &error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
    const auto got = Snapshot(*s);
    EXPECT_TRUE(got == Expected(last) || got == Expected(last + 1));
    EXPECT_TRUE(s->SetInt("after crash", 1));  // and take writes again
}

TEST(StoreCrashSafety, KilledWriterLosesAtMostTheWriteInFlight) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 8; ++round) {
        const auto durability = round % 4 == 3 ? eng::Durability::kPowerLoss : eng::Durability::kAppCrash;
        const int64_t killAfter = 50 + 293 * round;
        TempDir dir;
        const fs::path path = dir.path() / "player.db";
        const CrashRun run = RunWriter(path, durability, 0, killAfter, static_cast<int>(rng() % 3000));
        SCOPED_TRACE("killed after write " + std::to_string(run.lastReported));
        ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << "status " << run.status;
        ASSERT_GE(run.lastReported, killAfter);
        ExpectRecovered(path, run.lastReported);
    }
}

// The same guarantee with the crash placed after each file write in turn:
// every write of the first commits, then a sample reaching through several
// checkpoints of the log into the database.
TEST(StoreCrashSafety, CrashAfterAnyFileWriteLosesAtMostTheWriteInFlight) {
    std::vector<long> crashPoints;
    for (long n = 1; n <= 60; ++n) crashPoints.push_back(n);
    for (long n = 61; n <= 4000; n += 71) crashPoints.push_back(n);
    for (const long n : crashPoints) {
        TempDir dir;
        const fs::path path = dir.path() / "player.db";
        const CrashRun run = RunWriter(path, eng::Durability::kAppCrash, n, 0, 0);
        SCOPED_TRACE("died after file write " + std::to_string(n) + ", write " + std::to_string(run.lastReported));
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 9) << "status " << run.status;
        ExpectRecovered(path, run.lastReported);
        if (HasFailure()) break;
    }
}

// ---- damaged stores and their recovery -----------------------------------------------------

// A player's store after a few levels: two pages of 4096 bytes.
void PlayedStore(const fs::path& path) {
    auto s = MustOpen(path);
    s->SetFloat("NetWorth", 38600);
    s->SetFloat("GlobalMoney", 5000);
    s->SetInt("CurrentLevel", 3);
    s->SetInt("LoopingLevels", 3);
    s->SetString("CarList", "AwoKCg==|1;0;-1;-1;-12;3;-1;-1;-13;1;-1;-1;-1");
    for (int i = 0; i < 12; ++i) s->SetInt("Enabled_" + std::to_string(i), 1);
}

// A damaged file is reported, never written, moved aside byte for byte;
// then the last good copy comes back when there is one, and otherwise a new
// player starts. Either way the player is told in one line.
TEST(StoreRecovery, ADamagedStoreIsMovedAsideAndTheLastGoodCopyRestored) {
    struct Damage {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    auto truncateTo = [](uintmax_t size) { return [size](const fs::path& p) { fs::resize_file(p, size); }; };
    const Damage damages[] = {
        {"cut to 4200 bytes", truncateTo(4200)},
        {"cut to 5000 bytes", truncateTo(5000)},
        {"cut to 7800 bytes", truncateTo(7800)},
        {"cut to 8000 bytes", truncateTo(8000)},
        {"random bytes",
         [](const fs::path& p) {
             std::mt19937 rng(3);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(rng());
             WriteFile(p, bytes);
         }},
        {"one key twice",
         [](const fs::path& p) {
             fs::remove(p);
             RawSql(p, "CREATE TABLE prefs(key TEXT NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
                       "INSERT INTO prefs VALUES('CurrentLevel', 0, 3), ('CurrentLevel', 0, 4);"
                       "PRAGMA user_version = 1;");
         }},
    };
    for (const Damage& d : damages) {
        enum class Copy { kGood, kNone, kDamaged };
        for (Copy copy : {Copy::kGood, Copy::kNone, Copy::kDamaged}) {
            const bool haveCopy = copy == Copy::kGood;
            SCOPED_TRACE(std::string(d.what) + (copy == Copy::kGood   ? ", with a good copy"
                                                : copy == Copy::kNone ? ", without a copy"
                                                                      : ", with a copy damaged the same way"));
            TempDir dir;
            const fs::path path = eng::StorePathIn(dir.path().string());
            const fs::path backup = eng::BackupPathIn(dir.path().string());
            PlayedStore(path);
            if (copy != Copy::kNone) {
                // The copy taken at the last level end.
                auto opened = eng::OpenPlayerStore(dir.path().string());
                ASSERT_NE(opened.store, nullptr) << opened.error;
                EXPECT_TRUE(opened.notices.empty());
            }
            ASSERT_EQ(fs::exists(backup), copy != Copy::kNone);
            std::string damagedCopy;
            if (copy == Copy::kDamaged) {
                d.apply(backup);
                damagedCopy = ReadFile(backup);
            }
            d.apply(path);
            const std::string damaged = ReadFile(path);

            std::string error;
            eng::OpenProblem problem = eng::OpenProblem::kNone;
            EXPECT_EQ(Store::Open(path.string(), &error, eng::Durability::kAppCrash, &problem), nullptr);
            EXPECT_EQ(problem, eng::OpenProblem::kDamaged) << error;
            EXPECT_EQ(ReadFile(path), damaged) << "a damaged file is never written";

            auto opened = eng::OpenPlayerStore(dir.path().string());
            ASSERT_NE(opened.store, nullptr) << opened.error;
            ASSERT_EQ(opened.notices.size(), 1u);
            const std::string& notice = opened.notices[0];
            EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
            EXPECT_NE(notice.find(haveCopy ? "was restored" : "a new player starts"), std::string::npos) << notice;
            std::vector<fs::path> aside, copyAside;
            for (const auto& e : fs::directory_iterator(dir.path())) {
                const std::string name = e.path().filename().string();
                if (name.rfind("player.db.damaged-", 0) == 0) aside.push_back(e.path());
                if (name.rfind("player.db.backup.damaged-", 0) == 0) copyAside.push_back(e.path());
            }
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadFile(aside[0]), damaged) << "the damaged file is kept as it was";
            EXPECT_NE(notice.find(aside[0].string()), std::string::npos) << "the player learns where it went";
            if (copy == Copy::kDamaged) {
                ASSERT_EQ(copyAside.size(), 1u) << "the damaged copy is kept too";
                EXPECT_EQ(ReadFile(copyAside[0]), damagedCopy);
                EXPECT_NE(notice.find("its last copy is damaged too"), std::string::npos) << notice;
                EXPECT_NE(notice.find(copyAside[0].string()), std::string::npos) << notice;
            } else {
                EXPECT_TRUE(copyAside.empty());
            }
            EXPECT_TRUE(fs::exists(backup)) << "the store opened keeps a copy of itself again";

            Store& s = *opened.store;
            EXPECT_EQ(s.GetInt("CurrentLevel"), haveCopy ? std::optional<int>(3) : std::nullopt);
            EXPECT_EQ(s.GetFloat("NetWorth"), haveCopy ? std::optional<float>(38600) : std::nullopt);
            EXPECT_EQ(s.Count(), haveCopy ? 17u : 0u);
            EXPECT_TRUE(s.SetInt("after", 1));
        }
    }
}

// The copy is taken whole and replaces the previous one only once complete.
TEST(StoreRecovery, BackupHoldsTheCommittedStateAndSkipsOpenTransactions) {
    TempDir dir;
    const fs::path path = dir.path() / "player.db";
    const fs::path copy = dir.path() / "copy.db";
    auto s = MustOpen(path);
    s->SetInt("level", 1);
    std::string error;
    ASSERT_TRUE(s->Backup(copy.string(), &error)) << error;
    s->SetInt("level", 2);
    s->BeginTransaction();
    EXPECT_FALSE(s->Backup(copy.string(), &error)) << "never in the middle of a decision";
    s->EndTransaction();
    EXPECT_EQ(MustOpen(copy)->GetInt("level"), 1);
    ASSERT_TRUE(s->Backup(copy.string(), &error)) << error;
    EXPECT_EQ(MustOpen(copy)->GetInt("level"), 2);
    EXPECT_FALSE(fs::exists(copy.string() + ".tmp"));
}

// Copies taken while the checkpoint thread copies a burst of writes into the
// file: each one is sound and holds what was committed when it was taken.
TEST(StoreRecovery, BackupsBetweenTheCheckpointThreadsCopiesAreSound) {
    TempDir dir;
    const fs::path path = dir.path() / "player.db";
    const fs::path copy = dir.path() / "copy.db";
    auto s = MustOpen(path);
    const std::string filler(3000, 'x');
    for (int i = 1; i <= 900; ++i) {
        ASSERT_TRUE(s->SetString("k" + std::to_string(i % 300), filler));
        ASSERT_TRUE(s->SetInt("last", i));
        if (i % 150 != 0) continue;
        std::string error;
        ASSERT_TRUE(s->Backup(copy.string(), &error)) << error;
        EXPECT_EQ(RawQuery(copy, "PRAGMA integrity_check"), "ok") << "after write " << i;
        EXPECT_EQ(MustOpen(copy)->GetInt("last"), i);
    }
}

// Pages damaged on disk after the store opened: the copy does not check out,
// so it never replaces the last good one.
TEST(StoreRecovery, ADamagedStoreNeverReplacesTheLastGoodCopy) {
    TempDir dir;
    const fs::path path = dir.path() / "player.db";
    const fs::path copy = dir.path() / "copy.db";
    auto s = MustOpen(path);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(s->SetString("k" + std::to_string(i), std::string(200, 'v')));
    std::string error;
    ASSERT_TRUE(s->Backup(copy.string(), &error)) << error;  // also moves the log into the file
    {
        // The table's first page gets a page type that no page has ...
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        f.put('\x00');
    }
    // ... and another connection's write makes the store read the file again.
    RawQuery(path, "PRAGMA user_version = 1");
    EXPECT_FALSE(s->Backup(copy.string(), &error));
    EXPECT_NE(error.find("do not check out"), std::string::npos) << error;
    EXPECT_EQ(RawQuery(copy, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(MustOpen(copy)->Count(), 50u);
    EXPECT_FALSE(fs::exists(copy.string() + ".tmp"));
}

// ---- one game per data folder ---------------------------------------------------------------

TEST(StoreLock, ASecondHolderIsRefusedUntilTheFirstDiesEvenByKill) {
    TempDir dir;
    const std::string folder = (dir.path() / "data").string();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        eng::DataDirLock lock;
        std::string why;
        char ok = lock.Acquire(folder, &why) ? 1 : 0;
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);
    {
        eng::DataDirLock second;
        std::string why;
        EXPECT_FALSE(second.Acquire(folder, &why));
        EXPECT_NE(why.find("another copy of the game"), std::string::npos) << why;
    }
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    eng::DataDirLock after;
    std::string why;
    EXPECT_TRUE(after.Acquire(folder, &why)) << "a killed holder leaves no stale lock: " << why;
    close(ready[0]);
    close(ready[1]);
}

// ---- a store this process may not write ------------------------------------------------------

// Opened by a user who may not write the file, it reads as saved and says
// it is read-only; its writes fail until it is told to keep them in memory.
TEST(StoreReadOnly, AFileThatCannotBeWrittenReadsAndRefusesWrites) {
    TempDir dir;
    const fs::path folder = dir.path() / "data";
    fs::create_directory(folder);
    const fs::path path = folder / "player.db";
    MustOpen(path)->SetInt("CurrentLevel", 4);
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(folder, fs::perms::all);  // the log's side files may be made
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    int result[2];
    ASSERT_EQ(pipe(result), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Root may write anything: become a user who may not.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        std::string error;
        auto s = Store::Open(path.string(), &error);
        char code = !s                                        ? 1
                    : !s->ReadOnly()                          ? 2
                    : s->GetInt("CurrentLevel") != 4          ? 3
                    : s->SetInt("CurrentLevel", 5)            ? 4
                    : s->GetInt("CurrentLevel") != 4          ? 5
                    : (s->SetMemoryOnly(), !s->SetInt("CurrentLevel", 5)) ? 6
                    : s->GetInt("CurrentLevel") != 5          ? 7
                                                              : 0;
        if (write(result[1], &code, 1) != 1) _exit(11);
        _exit(0);
    }
    char code = -1;
    ASSERT_EQ(read(result[0], &code, 1), 1);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(code, 0);
    close(result[0]);
    close(result[1]);
    EXPECT_EQ(MustOpen(path)->GetInt("CurrentLevel"), 4) << "nothing was written";
}

// ---- where the store lives ---------------------------------------------------------------

class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() { Set(old_); }
    void Set(const std::optional<std::string>& v) const {
        if (v) setenv(name_, v->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StoreLocation, DataDirFollowsXdgRules) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/showroom-rush"},
        {"/data/xdg/", "/home/p", "/data/xdg/showroom-rush"},
        {std::nullopt, "/home/p", "/home/p/.local/share/showroom-rush"},
        {"", "/home/p", "/home/p/.local/share/showroom-rush"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/showroom-rush"},
    };
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    for (const Case& c : cases) {
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(eng::DefaultDataDir(), c.expected) << c.xdg.value_or("(unset)");
    }
    EXPECT_EQ(eng::StorePathIn("/data/xdg/showroom-rush"), "/data/xdg/showroom-rush/player.db");
}

}  // namespace
