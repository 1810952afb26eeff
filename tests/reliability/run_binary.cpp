/*
 * Runs the game binary through the shell, waits for it to end, and turns what it left on disk into
 * strings that tests can compare. RunGame sends the output to a file in the scratch folder and
 * reads it back with ReadFileText, so a second run in the same folder replaces that file.
 * DumpStore opens the save store read-only and lists its tables by name.
 */
#include "reliability/run_binary.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/store.h"

namespace test {

BinaryRun RunGame(const std::string& args, const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "run_output.txt";
    const std::string command = std::string("'") + SR_BINARY + "' " + args + " > '" + out.string() + "' 2>&1";
    BinaryRun run;
    const int status = std::system(command.c_str());
    // Without a normal exit there is no code to read, and -1 keeps such a run from passing as 0.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = command + "\n" + ReadFileText(out);
    return run;
}

std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DumpStore(const std::filesystem::path& dataDir) {
    sqlite3* db = nullptr;
    const std::string path = eng::StorePathIn(dataDir.string());
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
        sqlite3_close(db);
        return "<no store at " + path + ">";
    }
    std::string dump;
    auto rows = [](void* out, int n, char** values, char**) {
        auto* s = static_cast<std::string*>(out);
        // Ends each row with a newline and parts its columns with a bar: the values a and null
        // become "a|NULL".
        for (int i = 0; i < n; ++i) *s += std::string(values[i] ? values[i] : "NULL") + (i + 1 < n ? "|" : "\n");
        return 0;
    };
    std::string tables;
    sqlite3_exec(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", rows, &tables, nullptr);
    std::istringstream names(tables);
    for (std::string name; std::getline(names, name);) {
        dump += "[" + name + "]\n";
        sqlite3_exec(db, ("SELECT * FROM \"" + name + "\" ORDER BY 1").c_str(), rows, &dump, nullptr);
    }
    sqlite3_close(db);
    return dump;
}

}  // namespace test
