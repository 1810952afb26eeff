/*
 * Builds, converts and blends rotations, interpolates and smooths numbers and vectors, and maps
 * points between world, viewport and screen for a perspective camera. The functions keep no state
 * of their own: smoothing stores its motion in the caller's velocity, and the overloads without a
 * time step read the current world's frame time. Normalize guards the rotation code, turning a
 * near-zero quaternion into the default one. The camera conversions take their clamped sizes and
 * tangents from LensOf, then use ViewportOf towards the screen and LocalOf on the way back, so the
 * two directions stay inverses of each other.
 */
#include "platform/math.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace eng::math {

namespace {

struct Mat3 {
    float m[3][3];
};

Quaternion FromMatrix(const Mat3& r) {
    const float trace = r.m[0][0] + r.m[1][1] + r.m[2][2];
    Quaternion q;
    // Each branch divides by s, four times one component of q, so the tests pick a component that
    // is not near zero. A half turn about y has the diagonal (-1, 1, -1) and trace -1: the third
    // branch gets s = 4 and y = 1, where the first would take the root of 0.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q.w = 0.25f * s;
        q.x = (r.m[2][1] - r.m[1][2]) / s;
        q.y = (r.m[0][2] - r.m[2][0]) / s;
        q.z = (r.m[1][0] - r.m[0][1]) / s;
    } else if (r.m[0][0] > r.m[1][1] && r.m[0][0] > r.m[2][2]) {
        float s = std::sqrt(1.0f + r.m[0][0] - r.m[1][1] - r.m[2][2]) * 2;
        q.w = (r.m[2][1] - r.m[1][2]) / s;
        q.x = 0.25f * s;
        q.y = (r.m[0][1] + r.m[1][0]) / s;
        q.z = (r.m[0][2] + r.m[2][0]) / s;
    } else if (r.m[1][1] > r.m[2][2]) {
        float s = std::sqrt(1.0f + r.m[1][1] - r.m[0][0] - r.m[2][2]) * 2;
        q.w = (r.m[0][2] - r.m[2][0]) / s;
        q.x = (r.m[0][1] + r.m[1][0]) / s;
        q.y = 0.25f * s;
        q.z = (r.m[1][2] + r.m[2][1]) / s;
    } else {
        float s = std::sqrt(1.0f + r.m[2][2] - r.m[0][0] - r.m[1][1]) * 2;
        q.w = (r.m[1][0] - r.m[0][1]) / s;
        q.x = (r.m[0][2] + r.m[2][0]) / s;
        q.y = (r.m[1][2] + r.m[2][1]) / s;
        q.z = 0.25f * s;
    }
    return Normalize(q);
}

float Wrap360(float deg) {
    // fmod keeps the sign of its input: -450 gives -90, which the next line lifts to 270.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;  // -0.00001 reads as 0, not 359.99999
    return r;
}

}  // namespace

Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    // A unit quaternion holds the sine and cosine of half the angle: 90 degrees about up gives
    // about (0, 0.707, 0, 0.707).
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Euler(Vector3 d) {
    // The rightmost factor turns first. ToEuler reads its matrix entries on the assumption of this
    // order, so the two must change together.
    return AngleAxis(d.y, Vector3::up()) * AngleAxis(d.x, Vector3::right()) * AngleAxis(d.z, Vector3::forward());
}

Vector3 ToEuler(Quaternion q) {
    // In double precision, normalised again: near straight up or down the
    // angles hang on tiny matrix entries. The rotation is Ry * Rx * Rz: its
    // middle row holds -sin x and cos x * (sin z, cos z), its third column
    // cos x * (sin y, cos y).
    double x = q.x, y = q.y, z = q.z, w = q.w;
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12) return {};
    x /= n; y /= n; z /= n; w /= n;
    const double m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
    const double m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z), m12 = 2 * (y * z - w * x);
    // Rounding can push the sine just past 1. Since cx is a length and never negative, the pitch
    // comes out between -90 and 90 before wrapping: a pitch of 120 alone reads back as (60, 180,
    // 180), the same rotation.
    const double sx = std::clamp(-m12, -1.0, 1.0);
    const double cx = std::sqrt(m02 * m02 + m22 * m22);
    const double ax = std::atan2(sx, cx);
    double ay, az;
    if (cx > 1e-9) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {  // straight up or down: yaw and roll turn about one axis; fold roll into yaw
        // With cos x near zero the entries used above vanish, so yaw comes from the first column.
        // At pitch 90 it holds only yaw minus roll: yaw 50 with roll 20 reads as yaw 30, roll 0.
        const double m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
        ay = std::atan2(-m20, m00);
        az = 0;
    }
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return {Wrap360(static_cast<float>(ax * kToDeg)), Wrap360(static_cast<float>(ay * kToDeg)),
            Wrap360(static_cast<float>(az * kToDeg))};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-10f) return {};
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f) {  // up parallel to forward: pick any right
        // World up would give a zero cross product again for a near-vertical forward, so world
        // right replaces it once |f.y| reaches 0.9.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.Normalized();
    // f and r are perpendicular unit vectors, so u needs no normalising. The three become the
    // matrix columns: the images of the x, y and z axes.
    Vector3 u = Vector3::Cross(f, r);
    Mat3 m{{{r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}}};
    return FromMatrix(m);
}

Quaternion Normalize(Quaternion q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-12f) return {};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value. Near 1 acos magnifies rounding
    // noise, so the cutoff below reads angles under about 0.16 degrees as 0.
    float d = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Negating b keeps its rotation but takes the shorter arc. The dot product serves as a cosine,
    // so a and b must already have unit length; unlike Angle, this function does not normalise
    // them.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // The sine of a tiny theta would make the weights below divide by almost zero; over so short
    // an arc a straight blend is close enough.
    if (d > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}
Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float Repeat(float v, float length) {
    if (length == 0) return 0;
    // floor rounds down, so negative values wrap upwards: -30 with length 360 becomes 330.
    return Clamp(v - std::floor(v / length) * length, 0.0f, length);
}
float PingPong(float v, float length) {
    v = Repeat(v, length * 2);
    // Folds the second half of the doubled range back: with length 3, a v of 4 gives 3 - |4 - 3| =
    // 2.
    return length - std::fabs(v - length);
}
float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 it wraps to 340, which becomes -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    // A negative maxDelta moves away from the target and fails the first test, so the zero test is
    // what prevents a division by zero there.
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}
bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but never falls below 8e-6, which governs
    // values under 8; around 1000 it is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}

// ---- smoothing ---------------------------------------------------------------

float SmoothDamp(float current, float target, float* velocity, float smoothTime, float maxSpeed, float deltaTime) {
    float rest = 0;
    float& v = velocity ? *velocity : rest;
    // The negated tests here and below also catch NaN: a NaN step returns current, and a NaN
    // smoothTime counts as 1e-4.
    if (!(deltaTime > 0)) return current;
    if (!(smoothTime > 1e-4f)) smoothTime = 1e-4f;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1 for positive x, so a long frame cannot make
    // the spring blow up. At x = 1 it gives 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = std::isnan(maxSpeed) ? kInfinity : std::fabs(maxSpeed) * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;  // the target, moved closer when the speed is capped
    // temp must be taken from the old velocity, before v is overwritten. From 0 to 10 at rest,
    // with smoothTime 1 and a step of 0.5, temp is -10, v becomes about 7.37 and out about 2.63.
    const float temp = (v + omega * change) * deltaTime;
    v = (v - omega * temp) * decay;
    float out = goal + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        v = 0;
    }
    return out;
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3* velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    Vector3 rest;
    Vector3& v = velocity ? *velocity : rest;
    if (!(deltaTime > 0)) return current;
    if (!(smoothTime > 1e-4f)) smoothTime = 1e-4f;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = std::isnan(maxSpeed) ? kInfinity : std::fabs(maxSpeed) * smoothTime;
    Vector3 change = current - target;
    const float length = change.Magnitude();
    // Shortens the whole vector, so the capped motion keeps its direction; clamping each axis
    // would bend the path.
    if (length > maxChange && length > 0) change = change * (maxChange / length);
    const Vector3 goal = current - change;
    const Vector3 temp = (v + change * omega) * deltaTime;
    v = (v - temp * omega) * decay;
    Vector3 out = goal + (change + temp) * decay;
    // Never past the target.
    if (Vector3::Dot(target - current, out - target) > 0) {
        out = target;
        v = Vector3{};
    }
    return out;
}

namespace {
float FrameTime() {
    // Without a world the step is 0, so smoothing returns current and leaves the velocity alone.
    World* w = World::current();
    return w ? w->time().deltaTime : 0.0f;
}
}  // namespace

float SmoothDamp(float current, float target, float* velocity, float smoothTime, float maxSpeed) {
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, FrameTime());
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3* velocity, float smoothTime, float maxSpeed) {
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, FrameTime());
}

float SmoothDampAngle(float current, float target, float* velocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // The target is restated next to current, so 350 towards 10 heads for 370, and the result can
    // leave [0, 360).
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
}

// ---- camera --------------------------------------------------------------------

namespace {

struct Lens {
    float width, height, tanHalfY, tanHalfX;
};

Lens LensOf(const CameraPose& c) {
    Lens l;
    l.width = c.screenWidth >= 1 ? c.screenWidth : 1;
    l.height = c.screenHeight >= 1 ? c.screenHeight : 1;
    // Clamp lets NaN through, since both its comparisons fail, so NaN needs its own default.
    const float fov = std::isnan(c.fieldOfView) ? 60.0f : Clamp(c.fieldOfView, 0.01f, 179.0f);
    l.tanHalfY = std::tan(fov * 0.5f * kDeg2Rad);
    // The field of view is vertical; the width follows from the aspect. At 60 degrees and 1080 by
    // 1920, tanHalfY is about 0.577 and tanHalfX about 0.325.
    l.tanHalfX = l.tanHalfY * l.width / l.height;
    return l;
}

// Viewport (x, y in [0, 1]) from a point in the camera's own space.
Vector3 ViewportOf(const Lens& l, Vector3 local) {
    float z = local.z;
    if (std::fabs(z) < 1e-6f) z = z < 0 ? -1e-6f : 1e-6f;  // on the camera's plane: far off the screen
    // Dividing by a negative z mirrors points behind the camera, so x and y can look on-screen
    // there; the unmodified z is returned to tell them apart.
    return {0.5f + 0.5f * local.x / (z * l.tanHalfX), 0.5f + 0.5f * local.y / (z * l.tanHalfY), local.z};
}

// The point in the camera's space seen at a viewport point, `depth` in front.
Vector3 LocalOf(const Lens& l, Vector3 viewport) {
    const float z = viewport.z;
    // Undoes ViewportOf. At depth 0 every viewport point collapses onto the camera's position.
    return {(viewport.x * 2 - 1) * l.tanHalfX * z, (viewport.y * 2 - 1) * l.tanHalfY * z, z};
}

Quaternion Rotation(const CameraPose& c) { return Normalize(c.rotation); }

}  // namespace

Vector3 WorldToViewportPoint(const CameraPose& c, Vector3 world) {
    const Vector3 local = Rotation(c).Inverse() * (world - c.position);
    return ViewportOf(LensOf(c), local);
}

Vector3 ViewportToWorldPoint(const CameraPose& c, Vector3 viewport) {
    return c.position + Rotation(c) * LocalOf(LensOf(c), viewport);
}

Vector3 WorldToScreenPoint(const CameraPose& c, Vector3 world) {
    const Lens l = LensOf(c);
    const Vector3 v = ViewportOf(l, Rotation(c).Inverse() * (world - c.position));
    // Scales by the lens's sizes, not the pose's, so that the one-pixel minimum matches the aspect
    // used above and the division in ScreenToWorldPoint.
    return {v.x * l.width, v.y * l.height, v.z};
}

Vector3 ScreenToWorldPoint(const CameraPose& c, Vector3 screen) {
    const Lens l = LensOf(c);
    return c.position + Rotation(c) * LocalOf(l, {screen.x / l.width, screen.y / l.height, screen.z});
}

Ray ScreenPointToRay(const CameraPose& c, Vector2 screen) {
    const Lens l = LensOf(c);
    // At depth 1, multiplying by nearClip lands exactly on the near plane. The direction uses the
    // unscaled point, because a nearClip of 0 would shrink the scaled one to nothing.
    const Vector3 through = LocalOf(l, {screen.x / l.width, screen.y / l.height, 1});
    const float nearClip = c.nearClip > 0 ? c.nearClip : 0;
    const Quaternion q = Rotation(c);
    return {c.position + q * (through * nearClip), (q * through).Normalized()};
}

}  // namespace eng::math
