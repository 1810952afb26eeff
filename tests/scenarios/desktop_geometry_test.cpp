// Geometry of the desktop backend: the primitive meshes, and where the
// portrait game screen sits in a window of any size.
#ifdef SR_HAVE_DESKTOP
#include <gtest/gtest.h>

#include <cmath>

#include "platform/desktop/primitive_meshes.h"
#include "platform/desktop/viewport.h"

namespace {

using eng::PrimitiveMesh;
using eng::Vector3;
using eng::desktop::Viewport;

TEST(DesktopGeometry, PrimitiveMeshesHaveTheEngineSizesAndFaceOutwards) {
    const struct {
        PrimitiveMesh mesh;
        Vector3 size;
        bool closed;
    } cases[] = {
        {PrimitiveMesh::Box, {1, 1, 1}, true},      {PrimitiveMesh::Sphere, {1, 1, 1}, true},
        {PrimitiveMesh::Cylinder, {1, 2, 1}, true}, {PrimitiveMesh::Capsule, {1, 2, 1}, true},
        {PrimitiveMesh::Plane, {10, 0, 10}, false}, {PrimitiveMesh::Quad, {1, 1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(eng::PrimitiveMeshName(c.mesh));
        const auto m = eng::desktop::BuildPrimitiveMesh(c.mesh);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        const Vector3 size = m.boundsMax - m.boundsMin;
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        const Vector3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
        EXPECT_NEAR(centre.Magnitude(), 0, 1e-4f);
        for (const auto& v : m.vertices) EXPECT_NEAR(v.normal.Magnitude(), 1, 1e-4f);
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                          d = m.vertices[m.indices[i + 2]].position;
            const Vector3 face = Vector3::Cross(b - a, d - a);
            ASSERT_GT(face.Magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
            // The renderer culls by winding: every face must turn the way its
            // normals point, and on the closed (convex) shapes away from the centre.
            EXPECT_GT(Vector3::Dot(face, m.vertices[m.indices[i]].normal), 0) << "triangle " << i / 3;
            if (c.closed) {
                EXPECT_GT(Vector3::Dot(face, (a + b + d) / 3 - centre), 0) << "triangle " << i / 3;
            }
        }
    }
    // The flat meshes face the way the engine says: the plane up, the quad towards -z.
    EXPECT_EQ(eng::desktop::BuildPrimitiveMesh(PrimitiveMesh::Plane).vertices[0].normal, (Vector3{0, 1, 0}));
    EXPECT_EQ(eng::desktop::BuildPrimitiveMesh(PrimitiveMesh::Quad).vertices[0].normal, (Vector3{0, 0, -1}));
}

TEST(DesktopGeometry, TheScreenKeepsThePhoneShapeInAnyWindow) {
    const struct {
        int w, h;
        Viewport want;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},      // the default window
        {1080, 1920, {0, 0, 1080, 1920}},  // a high-density one
        {1000, 960, {230, 0, 540, 960}},   // wider: bars left and right
        {540, 1200, {0, 120, 540, 960}},   // taller: bars above and below
        {0, -5, {0, 0, 1, 1}},             // a minimised window
    };
    for (const auto& c : cases) {
        const Viewport v = eng::desktop::LetterboxViewport(c.w, c.h);
        EXPECT_EQ(v, c.want) << c.w << " x " << c.h;
    }
}

TEST(DesktopGeometry, WindowPointsLandOnScreenPixelsFromTheBottomLeft) {
    // A 1000 x 960 window (bars of 230 at the sides) on a display of two
    // pixels per point.
    const Viewport v = eng::desktop::LetterboxViewport(2000, 1920);
    auto at = [&](float x, float y) { return eng::desktop::WindowToScreen(v, 1920, 2, 2, x, y); };
    EXPECT_EQ(at(230, 960), (eng::Vector2{0, 0}));       // bottom-left corner of the screen
    EXPECT_EQ(at(500, 0), (eng::Vector2{540, 1920}));    // top edge, in the middle
    EXPECT_FALSE(eng::desktop::OnScreen(v, at(100, 480)));  // in the left bar
    EXPECT_TRUE(eng::desktop::OnScreen(v, at(500, 480)));
}

TEST(DesktopGeometry, TheWindowShrinksToFitASmallDisplay) {
    int w = 0, h = 0;
    eng::desktop::FitWindow(540, 960, 1920, 1080, &w, &h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    eng::desktop::FitWindow(540, 960, 1366, 768, &w, &h);
    EXPECT_LE(h, 768 - 40);
    EXPECT_NEAR(static_cast<float>(w) / static_cast<float>(h), 540.0f / 960.0f, 0.01f);
    eng::desktop::FitWindow(540, 960, 0, 0, &w, &h);  // unknown display
    EXPECT_EQ(h, 960);
}

}  // namespace
#endif
