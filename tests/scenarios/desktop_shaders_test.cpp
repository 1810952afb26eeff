// Every variant of the renderer's programs compiles and links in Mesa's
// software OpenGL under a private Xvfb: a variant that does not would
// leave its meshes, quads or UI shapes undrawn, and only a run that needs
// it would tell. Skipped where Xvfb is missing, and in the sanitizer build
// (the driver's own allocations are not ours to check).
#ifdef SR_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/desktop/shader_variants.h"
#include "platform/desktop/shaders.h"
#include "platform/desktop/window.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// An X server of our own; -displayfd lets it pick a free display number.
class PrivateXvfb {
public:
    PrivateXvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (char c; std::chrono::steady_clock::now() < deadline;) {
            const ssize_t n = read(fds[0], &c, 1);
            if (n == 0 || (n == 1 && c == '\n')) break;
            if (n == 1) number.push_back(c);
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~PrivateXvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(DesktopShaders, EveryVariantOfEveryProgramBuilds) {
    if (kSanitized) GTEST_SKIP() << "sanitizer build";
    PrivateXvfb x;
    if (x.display().empty()) GTEST_SKIP() << "Xvfb is not available";
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    eng::desktop::Window window;
    std::string error;
    eng::desktop::WindowOptions options;
    options.vsync = false;
    ASSERT_TRUE(window.Open(options, &error)) << error;

    namespace s = eng::desktop::shaders;
    const struct {
        const char* name;
        const char* vertex;
        const char* fragment;
        std::vector<std::string> switches;
    } programs[] = {
        {"mesh", s::kMeshVertex, s::kMeshFragment, {"LIT", "TEXTURED", "FOG", "SPECULAR", "POINTS", "TWO_SIDED"}},
        {"sky", s::kSkyVertex, s::kSkyFragment, {"BY_DIRECTION"}},
        {"billboard", s::kBillboardVertex, s::kBillboardFragment,
         {"SOFT_PARTICLE", "BLOB_SHADOW", "TEXTURED", "ALPHA_TEXTURE", "FOG"}},
        {"ui", s::kUiVertex, s::kUiFragment, {"ROUNDED", "ELLIPSE", "RING", "FILL", "TEXTURE", "ALPHA_TEXTURE"}},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.name);
        eng::desktop::ShaderVariants variants;
        ASSERT_TRUE(variants.Init(p.name, p.vertex, p.fragment, p.switches, &error)) << error;
        for (unsigned flags = 0; flags < (1u << p.switches.size()); ++flags)
            EXPECT_NE(variants.Get(flags), nullptr) << "switches " << flags;
    }
}

}  // namespace

#endif
