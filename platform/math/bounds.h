#pragma once
// Axis-aligned box by centre and half extents (world space unless stated otherwise).

#include "platform/math/math.h"

namespace platform {

struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};

  Bounds() = default;
  // `size` is the full edge length on each axis.
  Bounds(const Vector3& centre, const Vector3& size) : center(centre), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }

  void SetMinMax(const Vector3& lo, const Vector3& hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  void Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
  }
  bool Contains(const Vector3& point) const {
    const Vector3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool Intersects(const Bounds& other) const {
    const Vector3 d = glm::abs(other.center - center);
    const Vector3 e = extents + other.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
};

}  // namespace platform
