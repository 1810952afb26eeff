// The built game, played by the bot for three seeded levels, still sends the
// same events in the same frames and leaves the same saved state as the
// golden run. Work on speed must keep this byte for byte; a deliberate change
// of behaviour regenerates it (tools/golden/regenerate_bot_run.sh).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(GoldenRun, ThreeSeededLevelsMatchTheGoldenEventsAndSavedState) {
    const fs::path root = fs::path(SR_ASSETS_DIR).parent_path();
    const fs::path out = fs::temp_directory_path() / ("sr-golden-run-" + std::to_string(getpid()) + ".txt");
    const std::string command = "bash '" + (root / "tools/golden/bot_run.sh").string() + "' '" + SR_BINARY + "' '" +
                                out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<std::string> got = Lines(out);
    const std::vector<std::string> want = Lines(root / "tests/golden/bot_run.txt");
    fs::remove(out);
    ASSERT_FALSE(want.empty()) << "tests/golden/bot_run.txt is missing";
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << "first difference at line " << i + 1
                                   << " (regenerate with tools/golden/regenerate_bot_run.sh only for a deliberate change)";
    EXPECT_EQ(got.size(), want.size());
}

}  // namespace
