// The game as a player sees it: the real binary in a desktop window under
// Xvfb with Mesa's software OpenGL, its frame compared with the committed
// golden picture region by region, so that a blank, black or broken frame
// fails. Runs in the normal build only (ctest label "normal-only").
//
// The golden picture is made by tools/golden/regenerate.sh with the same
// command line as kGameArgs below; run it after a change that is meant to
// change the picture, and look at the new picture before committing it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "support/xvfb.h"

namespace fs = std::filesystem;

namespace {

// Keep in step with tools/golden/regenerate.sh.
const std::vector<std::string> kGameArgs = {"--seed", "1", "--fixed-dt", "0.0166667", "--frames", "90"};
const char* const kGolden = "main_scene.png";

// Runs the game to the end of its frames; its exit code, or -1 when it had
// to be stopped.
int RunGame(const std::string& display, const std::vector<std::string>& args, const fs::path& log) {
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        std::string exe = SR_BINARY;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Load(const fs::path& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        stbi_image_free(data);
        return true;
    }
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3]; }
};

// A band of the portrait screen, as fractions of its height from the top.
struct Region {
    const char* name;
    float top, bottom;
};

// The layout every screen of the game follows: the HUD on top, the view,
// the buttons and the banner at the bottom.
const Region kRegions[] = {
    {"top bar (level, money)", 0.00f, 0.14f},
    {"upper view (sky, horizon)", 0.14f, 0.45f},
    {"centre view", 0.45f, 0.70f},
    {"lower view (buttons)", 0.70f, 0.88f},
    {"bottom bar (banner)", 0.88f, 1.00f},
};

struct Difference {
    double mean = 0;   // mean absolute difference of 8 x 8 blocks, 0..255
    double worst = 0;  // the largest block difference
};

// Compares block averages, so that anti-aliasing and rasteriser details do
// not count while a missing or misplaced element does.
Difference Compare(const Picture& a, const Picture& b, const Region& r) {
    constexpr int kBlock = 8;
    const int y0 = static_cast<int>(r.top * static_cast<float>(a.height));
    const int y1 = static_cast<int>(r.bottom * static_cast<float>(a.height));
    Difference d;
    int blocks = 0;
    for (int by = y0; by + kBlock <= y1; by += kBlock)
        for (int bx = 0; bx + kBlock <= a.width; bx += kBlock) {
            double diff = 0;
            for (int c = 0; c < 3; ++c) {
                double sa = 0, sb = 0;
                for (int y = by; y < by + kBlock; ++y)
                    for (int x = bx; x < bx + kBlock; ++x) {
                        sa += a.At(x, y)[c];
                        sb += b.At(x, y)[c];
                    }
                diff += std::fabs(sa - sb) / (kBlock * kBlock);
            }
            diff /= 3;
            d.mean += diff;
            d.worst = std::max(d.worst, diff);
            ++blocks;
        }
    if (blocks) d.mean /= blocks;
    return d;
}

void WriteDiff(const Picture& a, const Picture& b, const fs::path& path) {
    std::vector<unsigned char> out(a.rgb.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<unsigned char>(std::min(255, 4 * std::abs(static_cast<int>(a.rgb[i]) - static_cast<int>(b.rgb[i]))));
    stbi_write_png(path.c_str(), a.width, a.height, 3, out.data(), a.width * 3);
}

}  // namespace

TEST(Screenshot, MainSceneMatchesTheGoldenPictureRegionByRegion) {
    if (!test::PrivateXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    test::PrivateXvfb server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    const fs::path dir = fs::temp_directory_path() / ("sr-screenshot-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path shot = dir / "main_scene.png";
    std::vector<std::string> args = kGameArgs;
    args.insert(args.end(), {"--screenshot", shot.string(), "--data-dir", (dir / "data").string()});
    const int code = RunGame(server.display(), args, dir / "game.log");
    std::ifstream logFile(dir / "game.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(code, 0) << "the game failed; its output:\n" << log;

    Picture actual, golden;
    ASSERT_TRUE(actual.Load(shot)) << "no screenshot was written; the game said:\n" << log;
    const fs::path goldenPath = fs::path(SR_ASSETS_DIR).parent_path() / "tests" / "golden" / kGolden;
    ASSERT_TRUE(golden.Load(goldenPath)) << "missing golden picture " << goldenPath
                                         << " (make it with tools/golden/regenerate.sh)";
    ASSERT_EQ(actual.width, golden.width);
    ASSERT_EQ(actual.height, golden.height);

    bool same = true;
    for (const Region& r : kRegions) {
        const Difference d = Compare(actual, golden, r);
        // A block may differ a little (rasteriser versions); the band as a
        // whole must stay close.
        EXPECT_LT(d.mean, 6.0) << r.name << ": differs on average by " << d.mean;
        EXPECT_LT(d.worst, 48.0) << r.name << ": one part differs by " << d.worst;
        same = same && d.mean < 6.0 && d.worst < 48.0;
    }
    if (!same) {
        WriteDiff(actual, golden, dir / "difference.png");
        ADD_FAILURE() << "the frame is in " << shot << ", the difference (x4) in " << (dir / "difference.png");
    } else {
        fs::remove_all(dir);
    }
}
