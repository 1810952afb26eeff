/*
 * Checks rotations, angle helpers, spring smoothing and camera conversions against values worked
 * out by hand and against their own inverses. Round trips carry much of the weight: angles go to a
 * quaternion and back, and world points go to the screen and back. The camera tests build their
 * expectations from Euler and the vector operations, so a fault in the rotation tests can surface
 * there as well. Smoothing keeps its velocity in a variable the caller owns, which must be passed
 * again on each frame. A World is needed only where the smoothing overloads read the frame time
 * from its clock.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/world.h"

using namespace eng;
using namespace eng::math;

namespace {

// Compares axis by axis, so a failure names the component that is off, and eps bounds each axis
// rather than the distance.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// ---- rotations ----------------------------------------------------------------

TEST(Math, EulerAppliesZThenXThenY) {
    ExpectNear(Euler(0, 90, 0) * Vector3::forward(), Vector3::right());    // yaw turns right
    ExpectNear(Euler(90, 0, 0) * Vector3::forward(), -Vector3::up());      // pitch looks down
    ExpectNear(Euler(0, 0, 90) * Vector3::right(), Vector3::up());         // roll
    // Pitch turns forward to straight down and the yaw then leaves it there. In the other order,
    // yaw would turn it right and pitch would leave it right.
    ExpectNear(Euler(90, 90, 0) * Vector3::forward(), -Vector3::up());     // x before y
    // Roll turns up to the left, and yaw then turns left to forward. With yaw first, up would not
    // move and would end at the left.
    ExpectNear(Euler(0, 90, 90) * Vector3::up(), Vector3::forward());      // z before y
}

TEST(Math, EulerRoundTrips) {
    // Pitch here stays within 90 degrees of level, and yaw and roll lie in [0, 360), so the very
    // same three numbers must come back.
    const Vector3 canonical[] = {
        {0, 0, 0}, {30, 45, 60}, {350, 10, 180}, {271, 30, 5}, {89, 270, 45}, {0, 359.5f, 0}, {45, 0, 300},
    };
    for (Vector3 e : canonical) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        ExpectNear(ToEuler(Euler(e)), e, 2e-3f);
    }
    // Angles outside the read-back range come back as the same rotation, in [0, 360).
    const Vector3 others[] = {{-30, 370, 720}, {120, 0, 0}, {90, 30, 20}, {-90, 200, 10}, {89.999f, 10, 80}};
    for (Vector3 e : others) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        const Vector3 back = ToEuler(Euler(e));
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, 360);
        }
        // Compares rotations, not numbers, since one rotation can have several triples: a pitch of
        // 120 equals (60, 180, 180).
        EXPECT_LT(Angle(Euler(back), Euler(e)), 2e-2);
    }
    ExpectNear(ToEuler(Euler(-30, 370, 720)), {330, 10, 0}, 2e-3f);
    // At a pitch of 90, yaw and roll turn about the same axis, so only x has a fixed value to
    // check.
    EXPECT_NEAR(ToEuler(Euler(90, 30, 20)).x, 90, 1e-2);
}

TEST(Math, SlerpTakesTheShortArc) {
    EXPECT_LT(Angle(Slerp({}, Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 1e-3);
    // From 10 to 350 the short arc is 20 degrees through 0, so halfway is no rotation; the long
    // way round would give 180.
    EXPECT_LT(Angle(Slerp(Euler(0, 10, 0), Euler(0, 350, 0), 0.5f), Quaternion{}), 1e-3);
    EXPECT_LT(Angle(Slerp({}, Euler(0, 90, 0), 2.0f), Euler(0, 90, 0)), 1e-3);        // clamped
    EXPECT_LT(Angle(SlerpUnclamped({}, Euler(0, 40, 0), 2.0f), Euler(0, 80, 0)), 1e-2);  // not clamped
    EXPECT_NEAR(Angle(Euler(0, 30, 0), Euler(0, 100, 0)), 70, 1e-3);
}

TEST(Math, LookRotation) {
    // In the third case up is not at right angles to forward, so the result can only lean towards
    // it.
    struct Case {
        Vector3 forward, up;
    } cases[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}}};
    for (const Case& c : cases) {
        Quaternion q = LookRotation(c.forward, c.up);
        ExpectNear(q * Vector3::forward(), c.forward.Normalized());
        EXPECT_GT(Vector3::Dot(q * Vector3::up(), c.up), 0);  // up as close as it can be
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), c.forward.Normalized()), 0, 1e-5);
    }
    // With up along forward the sideways direction is undefined, so only the forward is checked.
    ExpectNear(LookRotation({0, 1, 0}, {0, 1, 0}) * Vector3::forward(), {0, 1, 0});  // up along forward
    // A zero direction gives no rotation, exactly.
    EXPECT_EQ(LookRotation({0, 0, 0}), Quaternion{});
}

// ---- scalar helpers ---------------------------------------------------------------

TEST(Math, AnglesAndWrapping) {
    struct Case {
        // The delta is the shorter signed turn, in (-180, 180]: 0 to 190 is -170, and a half turn
        // comes out as +180 whichever way it is written.
        float current, target, delta;
    } deltas[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {720, 10, 10}, {0, 190, -170}};
    for (const Case& c : deltas) EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-4) << c.current << " " << c.target;
    EXPECT_NEAR(Repeat(370, 360), 10, 1e-4);
    EXPECT_NEAR(Repeat(-10, 360), 350, 1e-4);
    // A zero length yields 0 instead of dividing by it.
    EXPECT_EQ(Repeat(5, 0), 0);
    // The value climbs to 2 and comes back, so 3 lands on 1.
    EXPECT_NEAR(PingPong(3, 2), 1, 1e-6);
    // The result is not wrapped: 350 + 20 * 0.5 stays 360 rather than 0.
    EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, 1e-4);
    EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1);
    EXPECT_EQ(Clamp(-2, 0, 3), 0);
    EXPECT_EQ(Clamp01(-0.5f), 0);
}

TEST(Math, SmoothDampFollowsTheCriticallyDampedSpring) {
    // Hand-computed: smoothing time 1 s, frames of 0.1 s, from rest at 0 toward 10.
    const float expected[][2] = {{0.172634f, 3.275789f}, {0.610558f, 5.365396f}, {1.212049f, 6.590963f}};
    float x = 0, v = 0;
    Vector3 p, pv;
    for (const auto& e : expected) {
        // v carries the velocity from frame to frame; starting it afresh would repeat the first
        // row.
        x = SmoothDamp(x, 10, &v, 1, kInfinity, 0.1f);
        p = SmoothDamp(p, Vector3{10, -20, 0}, &pv, 1, kInfinity, 0.1f);
        EXPECT_NEAR(x, e[0], 1e-4);
        EXPECT_NEAR(v, e[1], 1e-4);
        // The y target is -2 times the x target and no speed cap applies, so y must follow as -2
        // times x throughout.
        ExpectNear(p, {e[0], -2 * e[0], 0});
        ExpectNear(pv, {e[1], -2 * e[1], 0});
    }
    // Moving away from the target at first, 60 fps.
    float y = 5, w = 2;
    y = SmoothDamp(y, -3, &w, 0.5f, kInfinity, 1.0f / 60);
    // The value still rises a little above 5 although the velocity has already turned towards -3.
    EXPECT_NEAR(y, 5.014697f, 1e-4);
    EXPECT_NEAR(w, -0.249485f, 1e-4);
    // A speed cap of 1 unit per second.
    float capped = 0;
    // The cap limits the distance acted on to speed times smoothing time, 1 instead of 10, so the
    // step is a tenth of the uncapped 0.172634.
    EXPECT_NEAR(SmoothDamp(0.0f, 10.0f, &capped, 1, 1, 0.1f), 0.0172634f, 1e-5);
    EXPECT_NEAR(capped, 0.3275789f, 1e-5);
    Vector3 cv;
    EXPECT_NEAR(SmoothDamp(Vector3{}, Vector3{0, 0, 10}, &cv, 1, 1, 0.1f).z, 0.0172634f, 1e-5);
}

TEST(Math, SmoothDampGuards) {
    float v = 3;
    EXPECT_EQ(SmoothDamp(1.0f, 10.0f, &v, 1, kInfinity, 0), 1);  // zero frame time: nothing moves
    EXPECT_EQ(v, 3);
    EXPECT_EQ(SmoothDamp(1.0f, 10.0f, &v, 1, kInfinity, -0.1f), 1);
    EXPECT_EQ(SmoothDamp(1.0f, 10.0f, &v, 1, kInfinity, std::nanf("")), 1);
    // Covers the negative and the NaN frame time: the velocity must survive these too.
    EXPECT_EQ(v, 3);
    Vector3 pv{1, 1, 1};
    EXPECT_EQ(SmoothDamp(Vector3{1, 2, 3}, Vector3{}, &pv, 1, kInfinity, 0), (Vector3{1, 2, 3}));
    EXPECT_EQ(pv, (Vector3{1, 1, 1}));

    // A zero or negative smoothing time is a tiny one: at the target at once, not past it.
    for (float smoothTime : {0.0f, -1.0f}) {
        float s = 0;
        const float out = SmoothDamp(0.0f, 10.0f, &s, smoothTime, kInfinity, 0.1f);
        EXPECT_LE(out, 10);
        EXPECT_GT(out, 9.99f);
        // Guards against the velocity becoming infinite through a division by the smoothing time.
        EXPECT_TRUE(std::isfinite(s));
    }
    // Never past the target, however long it runs; a null velocity starts at rest.
    float x = 0, vx = 0;
    // 200 frames of 0.05 s make 10 s, over 33 smoothing times, enough to settle on the target.
    for (int i = 0; i < 200; ++i) {
        const float next = SmoothDamp(x, 1, &vx, 0.3f, kInfinity, 0.05f);
        EXPECT_GE(next, x);
        EXPECT_LE(next, 1);
        x = next;
    }
    EXPECT_NEAR(x, 1, 1e-4);
    EXPECT_NEAR(SmoothDamp(0.0f, 10.0f, nullptr, 1, kInfinity, 0.1f), 0.172634f, 1e-4);

    // The frame-time overloads read the current world's clock.
    World world;
    world.time().deltaTime = 0.1f;
    float fv = 0;
    EXPECT_NEAR(SmoothDamp(0.0f, 10.0f, &fv, 1), 0.172634f, 1e-4);
    world.time().deltaTime = 0;
    EXPECT_EQ(SmoothDamp(Vector3{2, 0, 0}, Vector3{}, &pv, 1), (Vector3{2, 0, 0}));
    float av = 0;
    // The first step covers 0.0172634 of the way, here 20 degrees up through 360, so about
    // 350.345.
    EXPECT_NEAR(SmoothDampAngle(350, 10, &av, 1, kInfinity, 0.1f), 350 + 20 * 0.0172634f, 1e-3);  // the short way
}

// ---- camera ---------------------------------------------------------------------------

TEST(Math, CameraWorldToScreen) {
    // Rotation, field of view and screen size stay at their defaults; the numbers below rest on 60
    // degrees and 1080 by 1920 pixels.
    CameraPose cam;
    cam.position = {0, 2, -10};
    // About 2.887 units; the field of view is vertical, so the half width, side, follows from the
    // aspect as about 1.624.
    const float up = 5 * std::tan(30 * kDeg2Rad);  // half the view's height at 5 units
    const float side = up * 1080.0f / 1920.0f;
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{0, 2, -5}, {540, 960, 5}},            // straight ahead: the middle
        {{0, 2 + up, -5}, {540, 1920, 5}},      // top edge
        {{side, 2 - up, -5}, {1080, 0, 5}},     // bottom-right corner
        {{-side / 2, 2, -5}, {270, 960, 5}},
        {{0, 2, -15}, {540, 960, -5}},          // behind: negative depth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << " " << c.world.y << " " << c.world.z);
        ExpectNear(WorldToScreenPoint(cam, c.world), c.screen, 1e-2f);
        // The signed depth in z makes the way back possible, even for the point behind the camera.
        ExpectNear(ScreenToWorldPoint(cam, c.screen), c.world, 1e-4f);
    }
    ExpectNear(WorldToViewportPoint(cam, {0, 2 + up, -5}), {0.5f, 1, 5});
}

TEST(Math, CameraConversionsRoundTripForAnyPose) {
    CameraPose cam;
    cam.position = {3, 40, -12};
    cam.rotation = Euler(25, 140, 5);
    cam.fieldOfView = 40;
    cam.screenWidth = 720;
    cam.screenHeight = 1280;
    // The first point lies about 4.1 units behind this camera and the second about 18.7 in front,
    // so both signs of depth are covered.
    const Vector3 points[] = {{3, 30, 0}, {10, 35, -30}, {0, 0, 0}, {-5, 42, -20}};
    for (Vector3 p : points) {
        const Vector3 s = WorldToScreenPoint(cam, p);
        ExpectNear(ScreenToWorldPoint(cam, s), p, 2e-3f);
        ExpectNear(ViewportToWorldPoint(cam, WorldToViewportPoint(cam, p)), p, 2e-3f);
        // Depth is measured along the camera's forward, not as the straight distance to the point.
        EXPECT_NEAR(s.z, Vector3::Dot(p - cam.position, cam.rotation * Vector3::forward()), 1e-3);
    }
    // The ray through the middle runs along the forward from the near plane.
    const Ray ray = ScreenPointToRay(cam, {360, 640});
    const Vector3 forward = cam.rotation * Vector3::forward();
    ExpectNear(ray.direction, forward);
    ExpectNear(ray.origin, cam.position + forward * cam.nearClip);
    // Any pixel's ray passes through what that pixel shows.
    const Ray corner = ScreenPointToRay(cam, {0, 1280});
    const Vector3 seen = ScreenToWorldPoint(cam, {0, 1280, 20});
    // The cross product of two parallel unit vectors is zero, so this checks the line without
    // fixing a distance along it.
    ExpectNear(Vector3::Cross(corner.direction, (seen - corner.origin).Normalized()), {}, 1e-4f);
}

TEST(Math, DegenerateCameraStaysFinite) {
    CameraPose cam;
    // Zero sizes, a zero angle and an all-zero quaternion would each invite a division by zero.
    // Only finite results are asked for, not particular ones.
    cam.screenWidth = 0;
    cam.screenHeight = -5;
    cam.fieldOfView = 0;
    cam.rotation = {0, 0, 0, 0};
    for (Vector3 v : {WorldToScreenPoint(cam, {1, 2, 3}), ScreenToWorldPoint(cam, {1, 2, 3}),
                      WorldToScreenPoint(cam, {1, 2, 0}), ScreenPointToRay(cam, {0, 0}).direction}) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
}

}  // namespace
