/*
 * All draws come from one 64-bit Mersenne Twister, so any extra draw shifts every later result.
 * Float ranges scale a single draw. The sphere and circle samplers retry points from the enclosing
 * cube or square until one fits, so the number of draws they use varies.
 */
#include "platform/core/random.h"

#include <cmath>

namespace platform {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits first, since max - min can overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection sampling keeps the distribution exact and the sequence platform-independent.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  // With a span of 10 the top six engine values are drawn again; kept, they would favour
  // remainders 0 to 5.
  do {
    r = engine_();
  } while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 random bits over [0, 2^24] inclusive of both ends.
  const uint64_t r = engine_() % ((1u << 24) + 1);
  return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 p = InsideUnitSphere();
    const float len = glm::length(p);
    // Too close to the centre, the division would be inaccurate or, at zero, give NaN.
    if (len > 1e-3f) return p / len;
  }
}

}  // namespace platform
