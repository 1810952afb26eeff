#pragma once
// Runs the built game as a separate process, and reads back what it left:
// its output, its event log, and every row of its save store.
#include <filesystem>
#include <string>

namespace test {

struct BinaryRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs SR_BINARY with `args` (already quoted as a shell needs them).
BinaryRun RunGame(const std::string& args, const std::filesystem::path& scratch);

std::string ReadFileText(const std::filesystem::path& path);

// Every row of every table of a store file, sorted, one per line: two
// stores hold the same saved state when their dumps are equal.
std::string DumpStore(const std::filesystem::path& dataDir);

}  // namespace test
