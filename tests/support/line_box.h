#pragma once
// Test helper: whether a line from `from` along `dir`, for a parameter in [0, tMax],
// passes through an axis-aligned box (the slab test). A segment is dir = to - from, tMax 1.

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/math/bounds.h"

namespace testing_support {

inline bool LineHitsBox(const platform::Vector3& from, const platform::Vector3& dir, float tMax,
                        const platform::Bounds& box) {
  float lo = 0.0f, hi = tMax;
  for (int a = 0; a < 3; ++a) {
    if (std::abs(dir[a]) < 1e-8f) {
      if (from[a] < box.min()[a] || from[a] > box.max()[a]) return false;
      continue;
    }
    float t0 = (box.min()[a] - from[a]) / dir[a];
    float t1 = (box.max()[a] - from[a]) / dir[a];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return true;
}

}  // namespace testing_support
