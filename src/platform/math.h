#pragma once
// Engine maths on top of the value types. Euler angles are degrees, applied
// in the engine's axis order: Z first, then X, then Y (so a rotation reads
// as yaw of a pitched, rolled object). Read-back angles lie in [0, 360).
#include "platform/vec.h"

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

}  // namespace eng::math
