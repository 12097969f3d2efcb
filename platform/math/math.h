#pragma once
// Vector and rotation helpers on glm with the engine's conventions: left-handed, Y up,
// Z forward, X right; angles in degrees; Euler angles applied roll (z), then pitch (x),
// then yaw (y); positive pitch looks down, positive yaw turns right.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vector3 kRight{1, 0, 0};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kForward{0, 0, 1};

inline Quaternion Identity() {
  return Quaternion(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) {
  return Euler(Vector3(x, y, z));
}
// Euler angles in degrees, each in [0, 360).
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);

// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
// Shortest rotation taking direction `from` to direction `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Rotates `from` toward `to` by at most `maxDegrees`.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Inverse(const Quaternion& q);
Quaternion Normalize(const Quaternion& q);

// Angle in degrees between two directions, in [0, 180].
float Angle(const Vector3& a, const Vector3& b);
// Signed angle in degrees from `a` to `b` around `axis` (positive turns right about up).
float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis);
// Rotates direction `current` toward `target` by at most `maxRadians` of angle and
// `maxMagnitudeDelta` of length (as engines commonly define it).
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadians,
                      float maxMagnitudeDelta);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 SafeNormalize(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
// t wrapped into [0, length).
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);
float Sign(float v);

// TRS matrix and decomposition helpers used by transforms (inline: every world pose
// recompute builds one).
inline Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Matrix4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vector4(position, 1.0f);
  return m;
}

}  // namespace math
}  // namespace platform
