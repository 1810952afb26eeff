// Every variant of the renderer's programs compiles and links in Mesa's
// software OpenGL under a private Xvfb: a variant that does not would
// leave its meshes, quads or UI shapes undrawn, and only a run that needs
// it would tell. Skipped where Xvfb is missing, and in the sanitizer build
// (the driver's own allocations are not ours to check).
#ifdef SR_HAVE_DESKTOP
#include <gtest/gtest.h>


#include <cstdlib>
#include <string>

#include "platform/build_info.h"
#include "platform/desktop/shader_variants.h"
#include "platform/desktop/shaders.h"
#include "platform/desktop/window.h"
#include "support/xvfb.h"

namespace {

using test::PrivateXvfb;

TEST(DesktopShaders, EveryVariantOfEveryProgramBuilds) {
    if (eng::kAddressSanitizer) GTEST_SKIP() << "sanitizer build";
    PrivateXvfb x("640x1024x24");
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
