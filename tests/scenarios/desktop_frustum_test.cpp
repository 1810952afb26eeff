// Leaving out what the camera cannot see: a mesh wrongly taken for outside
// the view would vanish from the screen.
#ifdef SR_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/desktop/frustum.h"

namespace {

using eng::desktop::BoundingSphere;
using eng::desktop::FrustumPlanes;
using eng::desktop::SphereInFrustum;

// The runner's camera: above and behind the car, looking down the road (+z).
glm::mat4 RunnerView() {
    // The projection is left-handed with clip depth from -w to w, so +z runs into the view and the
    // clip-space test below can compare z with w just as it does x and y.
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 400.0f);
    // A positive turn about x tips +z towards -y, so the camera looks 22 degrees down. This matrix
    // places the camera in the world; the view needs its inverse.
    const glm::mat4 camera = glm::translate(glm::mat4(1), glm::vec3(0, 5.2f, -7.5f)) *
                             glm::rotate(glm::mat4(1), glm::radians(22.0f), glm::vec3(1, 0, 0));
    return proj * glm::inverse(camera);
}

TEST(DesktopFrustum, SpheresInsideOrTouchingTheViewAreKeptAndOthersLeftOut) {
    const auto planes = FrustumPlanes(RunnerView());
    const struct {
        const char* what;
        glm::vec3 centre;
        float radius;
        bool in;
    } cases[] = {
        {"the car ahead of the camera", {0, 0.5f, 2}, 1, true},
        {"a gate far down the road", {0, 1, 150}, 2, true},
        {"beyond the far plane", {0, 0, 600}, 2, false},
        {"behind the camera", {0, 5, -20}, 2, false},
        {"far to the left", {-200, 0, 20}, 2, false},
        {"far to the right", {200, 0, 20}, 2, false},
        {"high above", {0, 300, 20}, 2, false},
        {"a long road whose centre is behind but reaches in", {0, 0, -60}, 80, true},
        {"centred just outside the left edge, large enough to reach in", {-12, 0, 20}, 6, true},
        {"as far out, too small to reach in", {-12, 0, 20}, 1, false},
    };
    // The last two cases share a centre about 27.4 deep in the view, where the half width is 27.4
    // * tan(30 degrees) * 540 / 960, about 8.9. At x = -12 it lies some 2.9 outside the left
    // plane, measured square to it: radius 6 reaches in, radius 1 does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SphereInFrustum(planes, c.centre, c.radius), c.in);
    }
    // Everything a clip-space test keeps is kept by the planes.
    const glm::mat4 vp = RunnerView();
    // Only one direction is checked: a sphere kept without need costs a draw, while one wrongly
    // dropped leaves a hole in the picture. The radius of 0.01 absorbs rounding for points right
    // on an edge.
    for (float x = -30; x <= 30; x += 3)
        for (float z = -5; z <= 390; z += 15) {
            const glm::vec4 clip = vp * glm::vec4(x, 0, z, 1);
            const bool inside = clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w &&
                                std::abs(clip.z) <= clip.w;
            if (inside) {
                EXPECT_TRUE(SphereInFrustum(planes, {x, 0, z}, 0.01f)) << x << ", " << z;
            }
        }
}

TEST(DesktopFrustum, TheBoundingSphereHoldsEveryCornerOfATurnedScaledBox) {
    const glm::mat4 models[] = {
        glm::mat4(1),
        glm::translate(glm::mat4(1), glm::vec3(3, 1, 40)) * glm::scale(glm::mat4(1), glm::vec3(0.25f, 0.12f, 210)),
        glm::rotate(glm::translate(glm::mat4(1), glm::vec3(-2, 0, 5)), glm::radians(37.0f), glm::vec3(0.3f, 1, 0.2f)) *
            glm::scale(glm::mat4(1), glm::vec3(1.7f, 0.5f, 3.6f)),
        // A non-uniform parent scale over a turned child shears it.
        glm::scale(glm::mat4(1), glm::vec3(3, 1, 0.5f)) * glm::rotate(glm::mat4(1), glm::radians(45.0f), glm::vec3(0, 1, 0)),
    };
    const glm::vec3 lo(-0.5f, -1, -0.5f), hi(0.5f, 1, 0.5f);
    for (const glm::mat4& m : models) {
        const auto s = BoundingSphere(m, lo, hi);
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick hi or lo for x, y and z: i = 5 (binary 101) gives hi.x,
            // lo.y, hi.z. The factor 1.0001 below allows for float rounding.
            const glm::vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
            EXPECT_LE(glm::distance(glm::vec3(m * glm::vec4(corner, 1)), s.centre), s.radius * 1.0001f);
        }
    }
}

}  // namespace

#endif
