#pragma once
// Engine maths on top of the value types. Euler angles are degrees, applied
// in the engine's axis order: Z first, then X, then Y (so a rotation reads
// as yaw of a pitched, rolled object). Read-back angles lie in [0, 360).
//
// Space: x right, y up, z forward. A camera looks along its forward (+z),
// with +y up on the screen; screen pixels count from the bottom-left corner.
#include <limits>

#include "platform/vec.h"

namespace eng {

// Where a perspective camera is and what it sees: the input of the
// screen-to-world and world-to-screen conversions below.
struct CameraPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float screenWidth = 1080;  // pixels
    float screenHeight = 1920;
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng

namespace eng::math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
Vector3 ToEuler(Quaternion q);  // each angle in [0, 360)
Quaternion AngleAxis(float degrees, Vector3 axis);
// A rotation whose forward is `forward` and whose up is as close to `up` as
// possible; identity for a zero forward.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
Quaternion Normalize(Quaternion q);
float Dot(Quaternion a, Quaternion b);
float Angle(Quaternion a, Quaternion b);  // degrees between two rotations
Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped to [0, 1]
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
int Clamp(int v, int lo, int hi);
float Lerp(float a, float b, float t);  // t clamped
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
// v wrapped into [0, length).
float Repeat(float v, float length);
float PingPong(float v, float length);
// Shortest signed difference from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
bool Approximately(float a, float b);

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Critically damped smoothing toward `target` (the game-programming classic:
// a spring that settles in about `smoothTime` seconds without overshoot).
// `velocity` carries the motion between calls (may be null: starts at rest).
// A zero (or negative) `deltaTime` returns `current` and leaves the velocity
// as it is; a `smoothTime` below 1e-4 counts as 1e-4; `maxSpeed` caps the
// speed in units per second.
float SmoothDamp(float current, float target, float* velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3* velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
// The same over the current world's frame time (deltaTime).
float SmoothDamp(float current, float target, float* velocity, float smoothTime, float maxSpeed = kInfinity);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3* velocity, float smoothTime, float maxSpeed = kInfinity);
// Smoothing of an angle in degrees, the shortest way round.
float SmoothDampAngle(float current, float target, float* velocity, float smoothTime, float maxSpeed,
                      float deltaTime);

// ---- camera ----
// Conversions of a perspective camera. Screen points are pixels from the
// bottom-left corner with z = the distance in front of the camera (along its
// forward; negative behind it). Viewport points are the same in [0, 1].
// A screen size below one pixel counts as one pixel, a field of view is held
// inside (0.01, 179) degrees.
Vector3 WorldToScreenPoint(const CameraPose& camera, Vector3 world);
Vector3 ScreenToWorldPoint(const CameraPose& camera, Vector3 screen);
Vector3 WorldToViewportPoint(const CameraPose& camera, Vector3 world);
Vector3 ViewportToWorldPoint(const CameraPose& camera, Vector3 viewport);
// The ray from the near plane through a screen pixel.
Ray ScreenPointToRay(const CameraPose& camera, Vector2 screen);

}  // namespace eng::math
