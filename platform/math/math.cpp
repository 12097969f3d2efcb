/*
 * Implements stateless rotation, vector and scalar helpers on top of glm. Degrees are turned into
 * radians just before the trigonometry and back afterwards, except in the vector RotateTowards,
 * which takes radians. The angle helpers rest on DeltaAngle, which rests on Repeat, and the
 * clamped interpolations pass their factor through Clamp01. Tiny lengths are tested before many of
 * the divisions, and each such case has its own fallback result.
 */
#include "platform/math/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::math {

// The axis may have any length but zero, since it is normalized here.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quaternion Euler(const Vector3& d) {
  // Roll first, then pitch, then yaw: q = yaw * pitch * roll.
  const Quaternion yaw = glm::angleAxis(d.y * kDeg2Rad, kUp);
  const Quaternion pitch = glm::angleAxis(d.x * kDeg2Rad, kRight);
  const Quaternion roll = glm::angleAxis(d.z * kDeg2Rad, kForward);
  return yaw * pitch * roll;
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  // fmod keeps the sign of its input, so -90 becomes 270. A tiny negative such as -1e-6 rounds to
  // exactly 360 when 360 is added, which the next test turns into 0.
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vector3 ToEuler(const Quaternion& qIn) {
  const Quaternion q = glm::normalize(qIn);
  // R = Ry(yaw) * Rx(pitch) * Rz(roll); column-major glm matrix m[col][row].
  const glm::mat3 m = glm::mat3_cast(q);
  // This element is minus the sine of the pitch. Rounding can push it just past 1, where asin
  // would give NaN.
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float yaw = 0;
  float roll = 0;
  // The limit lies at about 89.7 degrees of pitch. Beyond it both arguments of the two atan2 calls
  // approach zero, so yaw and roll could no longer be told apart.
  if (std::abs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put everything in yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0;
  }
  // asin gives a pitch from -90 to 90, so looking up by 30 degrees comes out as 330.
  return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  if (glm::length(forwardIn) < kEpsilon) return Identity();
  const Vector3 f = glm::normalize(forwardIn);
  // Up cross forward gives right in this convention: +Y cross +Z is +X.
  Vector3 r = glm::cross(upIn, f);
  if (glm::length(r) < kEpsilon) {
    // Forward parallel to up: pick any perpendicular right.
    r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
    if (glm::length(r) < kEpsilon) r = kRight;
  }
  r = glm::normalize(r);
  // f and r are perpendicular unit vectors, so u needs no normalizing. The columns of m are the
  // images of X, Y and Z.
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = SafeNormalize(from);
  const Vector3 b = SafeNormalize(to);
  // SafeNormalize turns a very short vector into zero, so a missing direction ends here as no
  // rotation.
  if (glm::length(a) < kEpsilon || glm::length(b) < kEpsilon) return Identity();
  return glm::rotation(a, b);
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, t));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation. Flipping b onto a's side takes the shorter way and keeps the
  // blend from cancelling to zero.
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
               a.z + (bb.z - a.z) * t);
  return glm::normalize(r);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return Nlerp(a, b, t);
}

float Angle(const Quaternion& a, const Quaternion& b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Near 1 acos is too coarse to trust, so rotations less than about 0.16 degrees apart count as
  // equal; RotateTowards then returns its target.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // The limit becomes a fraction of the way: 30 degrees of a 90 degree gap gives t = 1/3.
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Inverse(const Quaternion& q) {
  return glm::inverse(q);
}
Quaternion Normalize(const Quaternion& q) {
  return glm::normalize(q);
}

float Angle(const Vector3& a, const Vector3& b) {
  const float denom = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
  if (denom < 1e-15f) return 0;
  return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vector3& a, const Vector3& b, const Vector3& axis) {
  const float unsignedAngle = Angle(a, b);
  // cross(+Z, +X) is +Y, so a right turn about up comes out positive.
  const float s = glm::dot(axis, glm::cross(a, b));
  // Parallel and opposite vectors have a zero cross product and take the positive sign, so a half
  // turn is +180.
  return s < 0 ? -unsignedAngle : unsignedAngle;
}

Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadians,
                      float maxMagnitudeDelta) {
  const float curLen = Magnitude(current);
  const float tgtLen = Magnitude(target);
  // A vector without length has no direction to turn, so it is moved in a straight line instead.
  if (curLen < kEpsilon || tgtLen < kEpsilon) {
    return MoveTowards(current, target, maxMagnitudeDelta);
  }
  const Vector3 cd = current / curLen;
  const Vector3 td = target / tgtLen;
  const float angle = std::acos(std::clamp(glm::dot(cd, td), -1.0f, 1.0f));
  Vector3 dir;
  if (angle <= maxRadians || angle < 1e-6f) {
    dir = td;
  } else {
    Vector3 axis = glm::cross(cd, td);
    // Opposite directions leave the axis open, so one perpendicular to cd is chosen; the reference
    // vector changes when cd is nearly vertical.
    if (glm::length(axis) < 1e-6f) {
      axis = glm::cross(cd, std::abs(cd.y) < 0.9f ? kUp : kRight);
    }
    dir = glm::angleAxis(maxRadians, glm::normalize(axis)) * cd;
  }
  const float len = MoveTowards(curLen, tgtLen, maxMagnitudeDelta);
  return dir * len;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 d = target - current;
  const float dist = glm::length(d);
  // The second test also keeps the division below away from zero.
  if (dist <= maxDistanceDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDistanceDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // The result is not wrapped. From 350 to 10 with a limit of 5 it is 355; from 358 to 3 the
  // difference equals the limit, and the result is 363.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

Vector3 Project(const Vector3& v, const Vector3& n) {
  const float sq = glm::dot(n, n);
  // A zero normal projects to zero, so ProjectOnPlane then returns v unchanged. Other normals need
  // not have unit length.
  if (sq < 1e-15f) return Vector3(0);
  return n * glm::dot(v, n) / sq;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
  return v - Project(v, n);
}

Vector3 SafeNormalize(const Vector3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0);
}

float Distance(const Vector3& a, const Vector3& b) {
  return glm::length(a - b);
}
float Magnitude(const Vector3& v) {
  return glm::length(v);
}
float SqrMagnitude(const Vector3& v) {
  return glm::dot(v, v);
}

float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Clamp01(t);
}
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * t;
}
Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
  return a + (b - a) * Clamp01(t);
}

float Repeat(float t, float length) {
  if (length <= 0) return 0;
  // floor rounds down for negatives too, so Repeat(-30, 360) is 330. The clamp catches rounding at
  // the ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  // For t = 5 and length 3, the wrap over 6 leaves 5, and 3 - |5 - 3| gives 1.
  t = Repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) {
  // The sum is not wrapped: halfway from 350 to 10 is 360.
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, but is at least 8e-6, so values near zero can
  // still match.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

float Sign(float v) {
  return v >= 0 ? 1.0f : -1.0f;
}

}  // namespace platform::math
