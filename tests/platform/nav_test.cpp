// The navigation mesh: walls and obstacles hold an agent back, a switched
// obstacle opens and closes the way, paths go round what is closed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/nav.h"

namespace {

using eng::NavBox;
using eng::NavMesh;
using eng::Vector3;

// A 20 x 20 floor cut in two by a wall along z = 0 with a door at x in
// [6, 8]; the door has a switchable obstacle of its own.
class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<NavBox> floors{{{-10, -0.2f, -10}, {10, 0, 10}}};
        const std::vector<NavBox> obstacles{{{5.5f, 0, -0.5f}, {8.5f, 2, 0.5f}},    // 0: the door
                                            {{-10, 0, -0.5f}, {5.5f, 2, 0.5f}},     // 1: the wall left of it
                                            {{8.5f, 0, -0.5f}, {10, 2, 0.5f}}};     // 2: right of it
        ASSERT_TRUE(mesh.Build(floors, obstacles, settings));
        for (int i : {1, 2}) mesh.SetObstacleOpen(i, false);
    }
    eng::NavSettings settings;
    NavMesh mesh;
};

TEST_F(NavTest, MovesSlideAlongWallsAndNeverLeaveTheFloor) {
    mesh.SetObstacleOpen(0, false);
    struct Case {
        const char* what;
        Vector3 from, to;
        bool (*ok)(Vector3);
    };
    const Case cases[] = {
        {"into the outer wall", {0, 0, -5}, {-30, 0, -5}, [](Vector3 p) { return p.x >= -10 + 0.4f; }},
        {"into the closed door", {7, 0, -5}, {7, 0, 5}, [](Vector3 p) { return p.z <= -0.5f - 0.4f; }},
        {"slanting along the wall", {0, 0, -3}, {4, 0, 3}, [](Vector3 p) { return p.z < -0.5f && p.x > 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vector3 p = c.from;
        for (int i = 0; i < 20; ++i) p = mesh.MoveAlongSurface(p, p + (c.to - c.from) * 0.05f);
        EXPECT_TRUE(c.ok(p)) << p.x << ", " << p.z;
        EXPECT_TRUE(mesh.OnMesh(p));
    }
}

TEST_F(NavTest, AnOpenedObstacleLetsThroughAndPathsGoRoundAClosedOne) {
    std::vector<Vector3> corners;
    mesh.SetObstacleOpen(0, false);
    EXPECT_FALSE(mesh.FindPath({0, 0, -5}, {0, 0, 5}, &corners)) << "the wall has no way through";

    mesh.SetObstacleOpen(0, true);
    ASSERT_TRUE(mesh.FindPath({0, 0, -5}, {0, 0, 5}, &corners));
    ASSERT_GE(corners.size(), 3u) << "round by the door";
    bool throughDoor = false;
    for (const Vector3& c : corners) throughDoor |= c.x > 5 && c.x < 9 && c.z > -1.5f && c.z < 1.5f;
    EXPECT_TRUE(throughDoor);
    const Vector3 p = mesh.MoveAlongSurface({7, 0, -2}, {7, 0, 2});
    EXPECT_NEAR(p.z, 2, 0.05f);
}

TEST(NavBuild, NothingToWalkOnIsAClearError) {
    NavMesh mesh;
    std::string error;
    EXPECT_FALSE(mesh.Build({}, {}, {}, &error));
    EXPECT_EQ(error, "no floor to walk on");
    EXPECT_FALSE(mesh.built());
    // An unbuilt mesh holds nothing back and finds no path.
    EXPECT_EQ(mesh.MoveAlongSurface({0, 0, 0}, {1, 0, 0}).x, 1);
    EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {1, 0, 0}, nullptr));
}

}  // namespace
